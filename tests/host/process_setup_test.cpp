#include "host/process_setup.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

namespace orlivo::host {
namespace {

TEST(ProcessSetup, TheThreadIsASingleThreadedComApartmentForTheWholeRun) {
  {
    ProcessSetup process;
    ASSERT_TRUE(process.comInitialised());
    // Asking again for the same kind of apartment only counts; asking for the other is refused.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  }
  // Uninitialised at the end: the thread is free to choose again.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  CoUninitialize();
}

}  // namespace
}  // namespace orlivo::host
