; The Windows installer of Orlivo. scripts/package-windows builds it from the deployed folder:
;   makensis -DVERSION=1.2.3 -DICON=<ico> -DINSTALL_FILES=<nsh> -DREMOVE_FILES=<nsh>
;            -DOUTFILE=<setup.exe> orlivo.nsi
; INSTALL_FILES and REMOVE_FILES list every file of the deployed folder (File and Delete lines),
; so the uninstaller removes exactly what was installed and nothing a user put beside it.
;
; It installs for the current user without administrator rights, into
; %LOCALAPPDATA%\Programs\Orlivo; /ALLUSERS installs for every user of the machine into Program
; Files, which needs an installer started as administrator. /S installs silently, /D=FOLDER
; chooses the folder (last on the command line, unquoted).
;
; The tunings, backups and settings Orlivo writes while it runs are the user's and stay when it is
; uninstalled.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!macro Require NAME
  !ifndef ${NAME}
    !error "define ${NAME} (see the top of this file)"
  !endif
!macroend
!insertmacro Require VERSION
!insertmacro Require ICON
!insertmacro Require INSTALL_FILES
!insertmacro Require REMOVE_FILES
!insertmacro Require OUTFILE

!define PRODUCT "Orlivo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orlivo"
!define PRESET_CLASS "Orlivo.Preset"
!define SHCNE_ASSOCCHANGED 0x08000000
!define ERROR_ELEVATION_REQUIRED 740

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "All rights reserved"

Var AllUsers

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Orlivo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString NeedsAdministrator ${LANG_ENGLISH} \
  "Installing for all users needs administrator rights: start the installer as administrator."
LangString NeedsAdministrator ${LANG_SIMPCHINESE} "为所有用户安装需要管理员权限：请以管理员身份运行安装程序。"
LangString PresetType ${LANG_ENGLISH} "Orlivo preset"
LangString PresetType ${LANG_SIMPCHINESE} "Orlivo 预设"

Function .onInit
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${If} ${Errors}
    StrCpy $AllUsers 0
    SetShellVarContext current
    Return
  ${EndIf}
  UserInfo::GetAccountType
  Pop $1
  ${If} $1 != "Admin"
    MessageBox MB_ICONSTOP "$(NeedsAdministrator)" /SD IDOK
    SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
    Quit
  ${EndIf}
  StrCpy $AllUsers 1
  ; /D= has already set the folder when given; otherwise every user's programs go to Program Files.
  ; (Compared while $LOCALAPPDATA is still the user's own.)
  ${If} $INSTDIR == "$LOCALAPPDATA\Programs\${PRODUCT}"
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${EndIf}
  SetShellVarContext all
FunctionEnd

Section "Orlivo"
  !include "${INSTALL_FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Orlivo.exe" "" "$INSTDIR\Orlivo.exe" 0

  ; .tuner files open in Orlivo, which offers to import them.
  WriteRegStr SHCTX "Software\Classes\.tuner" "" "${PRESET_CLASS}"
  WriteRegStr SHCTX "Software\Classes\.tuner" "Content Type" "application/x-orlivo-tuner"
  WriteRegStr SHCTX "Software\Classes\${PRESET_CLASS}" "" "$(PresetType)"
  WriteRegStr SHCTX "Software\Classes\${PRESET_CLASS}\DefaultIcon" "" "$INSTDIR\Orlivo.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PRESET_CLASS}\shell\open\command" "" \
    '"$INSTDIR\Orlivo.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Orlivo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "AllUsers" $AllUsers
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetRegView 64
  ; Installed for this user when the user's uninstall entry names this folder, for all users when
  ; the machine's does.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
  ${AndIf} $1 == $INSTDIR
    UserInfo::GetAccountType
    Pop $2
    ${If} $2 != "Admin"
      MessageBox MB_ICONSTOP "$(NeedsAdministrator)" /SD IDOK
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${REMOVE_FILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; The extension keeps whatever another program made of it since.
  ReadRegStr $0 SHCTX "Software\Classes\.tuner" ""
  ${If} $0 == "${PRESET_CLASS}"
    DeleteRegValue SHCTX "Software\Classes\.tuner" ""
    DeleteRegValue SHCTX "Software\Classes\.tuner" "Content Type"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.tuner"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${PRESET_CLASS}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
