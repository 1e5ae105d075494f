#pragma once

// The Win32 types, constants and calling convention of the functions the Windows Bluetooth LE
// backend calls. On Windows they are the system's own; elsewhere the same names are declared
// with the same sizes, so that the backend's logic and the stand-in of the system it is tested
// against compile and run natively too.

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: setupapi.h needs its types.
#include <setupapi.h>

#define ORLIVO_WINAPI WINAPI

#else

#include <cstdint>

#define ORLIVO_WINAPI

// NOLINTBEGIN(readability-identifier-naming): the system's own spellings.

using BOOL = int;
using BOOLEAN = std::uint8_t;
using BYTE = std::uint8_t;
using UCHAR = std::uint8_t;
using USHORT = std::uint16_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using ULONG64 = std::uint64_t;
using ULONG_PTR = std::uintptr_t;
using HRESULT = std::int32_t;
using WCHAR = char16_t;
using PCWSTR = const WCHAR*;
using HANDLE = void*;
using HWND = void*;
using HDEVINFO = void*;
using LPSECURITY_ATTRIBUTES = void*;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
};

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
};

struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
  DWORD cbSize;
  WCHAR DevicePath[1];
};

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr HRESULT S_OK = 0;
constexpr DWORD DIGCF_PRESENT = 0x2;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
constexpr DWORD SPDRP_FRIENDLYNAME = 0xC;
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
// A distinct address stands for the system's invalid handle (-1) here: only comparisons with it
// matter, and no integer has to become a pointer.
inline char invalidHandleMark = 0;
#define INVALID_HANDLE_VALUE (static_cast<HANDLE>(&invalidHandleMark))

// NOLINTEND(readability-identifier-naming)

#endif

namespace orlivo::win32 {

// HRESULTs the backend tells apart; the rest it reports by their number.
constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057);
constexpr HRESULT kMoreData = static_cast<HRESULT>(0x800700EA);  // ERROR_MORE_DATA

// HRESULT_FROM_WIN32, written out so both sides of the build agree on it.
constexpr HRESULT fromWin32(DWORD code) {
  return code == 0 ? 0 : static_cast<HRESULT>(0x80070000u | (code & 0xFFFFu));
}

constexpr DWORD kErrorDeviceNotConnected = 1167;
constexpr DWORD kErrorDeviceDoesNotExist = 55;
constexpr DWORD kErrorSemaphoreTimeout = 121;
constexpr DWORD kErrorCallNotImplemented = 120;

}  // namespace orlivo::win32
