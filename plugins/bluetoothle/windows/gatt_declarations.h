#pragma once

// The types of the Windows Bluetooth LE GATT API (BluetoothApis.dll) that the backend uses,
// written from the API's public documentation: Debian's MinGW-w64 has no header for them. The
// names are the documented ones, inside a namespace of their own so they never meet a system
// header that declares them too. Layouts follow the documented member order with the platform's
// default alignment, as the system's own declarations do.

#include <cstddef>

#include "plugins/bluetoothle/windows/win32_types.h"

namespace orlivo::gatt {

// NOLINTBEGIN(readability-identifier-naming): the documented spellings.

struct BTH_LE_UUID {
  BOOLEAN IsShortUuid;
  union {
    USHORT ShortUuid;
    GUID LongUuid;
  } Value;
};

struct BTH_LE_GATT_SERVICE {
  BTH_LE_UUID ServiceUuid;
  USHORT AttributeHandle;
};

struct BTH_LE_GATT_CHARACTERISTIC {
  USHORT ServiceHandle;
  BTH_LE_UUID CharacteristicUuid;
  USHORT AttributeHandle;
  USHORT CharacteristicValueHandle;
  BOOLEAN IsBroadcastable;
  BOOLEAN IsReadable;
  BOOLEAN IsWritable;
  BOOLEAN IsWritableWithoutResponse;
  BOOLEAN IsSignedWritable;
  BOOLEAN IsNotifiable;
  BOOLEAN IsIndicatable;
  BOOLEAN HasExtendedProperties;
};

enum BTH_LE_GATT_DESCRIPTOR_TYPE {
  CharacteristicExtendedProperties,
  CharacteristicUserDescription,
  ClientCharacteristicConfiguration,
  ServerCharacteristicConfiguration,
  CharacteristicFormat,
  CharacteristicAggregateFormat,
  CustomDescriptor
};

struct BTH_LE_GATT_DESCRIPTOR {
  USHORT ServiceHandle;
  USHORT CharacteristicHandle;
  BTH_LE_GATT_DESCRIPTOR_TYPE DescriptorType;
  BTH_LE_UUID DescriptorUuid;
  USHORT AttributeHandle;
};

// The members of the descriptor value's union, named here because standard C++ has no anonymous
// structures; their layout is the system's.
struct DescriptorExtendedProperties {
  BOOLEAN IsReliableWriteEnabled;
  BOOLEAN IsAuxiliariesWritable;
};
struct DescriptorClientConfiguration {
  BOOLEAN IsSubscribeToNotification;
  BOOLEAN IsSubscribeToIndication;
};
struct DescriptorServerConfiguration {
  BOOLEAN IsBroadcast;
};
struct DescriptorFormat {
  UCHAR Format;
  UCHAR Exponent;
  BTH_LE_UUID Unit;
  UCHAR NameSpace;
  BTH_LE_UUID Description;
};

struct BTH_LE_GATT_DESCRIPTOR_VALUE {
  BTH_LE_GATT_DESCRIPTOR_TYPE DescriptorType;
  BTH_LE_UUID DescriptorUuid;
  union {
    DescriptorExtendedProperties CharacteristicExtendedProperties;
    DescriptorClientConfiguration ClientCharacteristicConfiguration;
    DescriptorServerConfiguration ServerCharacteristicConfiguration;
    DescriptorFormat CharacteristicFormat;
  };
  ULONG DataSize;
  UCHAR Data[1];
};

// A value of DataSize bytes: the structure is allocated with room for all of them.
struct BTH_LE_GATT_CHARACTERISTIC_VALUE {
  ULONG DataSize;
  UCHAR Data[1];
};

enum BTH_LE_GATT_EVENT_TYPE { CharacteristicValueChangedEvent };

struct BLUETOOTH_GATT_VALUE_CHANGED_EVENT_REGISTRATION {
  USHORT NumCharacteristics;
  BTH_LE_GATT_CHARACTERISTIC Characteristics[1];
};

struct BLUETOOTH_GATT_VALUE_CHANGED_EVENT {
  USHORT ChangedAttributeHandle;
  std::size_t CharacteristicValueDataSize;
  BTH_LE_GATT_CHARACTERISTIC_VALUE* CharacteristicValue;
};

using BLUETOOTH_GATT_EVENT_HANDLE = HANDLE;
using BTH_LE_GATT_RELIABLE_WRITE_CONTEXT = ULONG64;
using PFNBLUETOOTH_GATT_EVENT_CALLBACK = void(ORLIVO_WINAPI*)(BTH_LE_GATT_EVENT_TYPE EventType,
                                                              void* EventOutParameter,
                                                              void* Context);

constexpr ULONG BLUETOOTH_GATT_FLAG_NONE = 0x00000000;
constexpr ULONG BLUETOOTH_GATT_FLAG_WRITE_WITHOUT_RESPONSE = 0x00000020;

// Device interface classes: paired Bluetooth LE devices, and local Bluetooth radios.
constexpr GUID GUID_BLUETOOTHLE_DEVICE_INTERFACE = {
    0x781aee18, 0x7733, 0x4ce4, {0xad, 0xd0, 0x91, 0xf4, 0x1c, 0x67, 0xb5, 0x92}};
constexpr GUID GUID_BTHPORT_DEVICE_INTERFACE = {
    0x0850302a, 0xb344, 0x4fda, {0x9b, 0xe9, 0x90, 0x57, 0x6b, 0x8d, 0x46, 0xf0}};

// NOLINTEND(readability-identifier-naming)

}  // namespace orlivo::gatt
