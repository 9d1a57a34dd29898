# Shell functions for the Wine runs (sourced): checks, and a sandbox machine
# as it would be on Windows, its IDEs in the registry of the prefix $WINEPREFIX.
wine=/usr/lib/wine/wine64

# check DESCRIPTION COMMAND...: runs a check, says how it went, counts failures.
failures=0
check() {
  local description=$1
  shift
  if "$@"; then
    echo "ok: $description"
  else
    echo "FAILED: $description"
    failures=$((failures + 1))
  fi
}

windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# build_wine_machine SANDBOX-TOOL.exe FOLDER [sandbox tool options...]: the
# IDE folders with the compiler simulator, the IDEs' settings, the vendor's
# sources; the tool writes the registry as the installers do, but into a file.
build_wine_machine() {
  local tool=$1 folder=$2
  shift 2
  mkdir -p "$(dirname "$folder")"
  "$wine" "$tool" "$(windows_path "$folder")" "$@" >/dev/null 2>"$folder.log" || { cat "$folder.log"; return 1; }
}

# register_wine_machine FOLDER: the machine keys into Wine's registry in the
# 32-bit view (Wow6432Node), where 32-bit installers on 64-bit Windows write
# them, and the IDEs' settings into the user's own application-data folder.
register_wine_machine() {
  local folder=$1
  sed 's/^\[HKEY_LOCAL_MACHINE\\SOFTWARE\\/[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\/' "$folder/registry.reg" \
    >"$folder.reg"
  "$wine" regedit /S "$(windows_path "$folder.reg")"
  local roaming roaming_unix
  roaming=$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
  roaming_unix=$("$wine" winepath -u "$roaming" 2>/dev/null | tr -d '\r')
  mkdir -p "$roaming_unix"
  cp -r "$folder/Users/user/AppData/Roaming/." "$roaming_unix/"
}

# unregister_wine_machine: leaves the prefix without the IDEs.
unregister_wine_machine() {
  "$wine" reg delete 'HKLM\Software\Wow6432Node\Borland' /f >/dev/null 2>&1 || true
  "$wine" reg delete 'HKLM\Software\Wow6432Node\Embarcadero' /f >/dev/null 2>&1 || true
}
