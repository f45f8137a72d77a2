#!/usr/bin/env bash
# Reads a built program's resources back from the file, as Explorer and the loader do
# (wrestool, icotool from icoutils): the manifest with the execution level given, the
# version resource with the project's version, and, when asked, the icon group with
# every size Windows picks from.
#   exe-resources.sh <program.exe> <execution level> <version> [icon]
set -euo pipefail
exe=$1 level=$2 version=$3 icon=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "exe-resources: $(basename "$exe"): $*" >&2; exit 1; }

# The manifest: resource type 24, name 1 (the process's own).
wrestool -x --raw -t 24 -n 1 "$exe" >"$work/manifest.xml"
[ -s "$work/manifest.xml" ] || fail "no manifest (RT_MANIFEST 1)"
python3 - "$work/manifest.xml" "$level" "$version" <<'PY' || fail "manifest: see above"
import sys
import xml.etree.ElementTree as ET
path, level, version = sys.argv[1:]
ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
      "c": "urn:schemas-microsoft-com:compatibility.v1",
      "ws05": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
      "ws16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
root = ET.parse(path).getroot()
problems = []
def expect(what, got, wanted):
    if got != wanted:
        problems.append(f"{what}: {got!r}, expected {wanted!r}")
identity = root.find("v1:assemblyIdentity", ns)
expect("assembly identity type", identity.get("type") if identity is not None else None, "win32")
expect("assembly identity version", identity.get("version") if identity is not None else None, version)
request = root.find(".//v3:requestedExecutionLevel", ns)
expect("execution level", request.get("level") if request is not None else None, level)
expect("uiAccess", request.get("uiAccess") if request is not None else None, "false")
controls = [a for a in root.findall(".//v1:dependentAssembly/v1:assemblyIdentity", ns)
            if a.get("name") == "Microsoft.Windows.Common-Controls"]
expect("Common-Controls version", controls[0].get("version") if controls else None, "6.0.0.0")
systems = {s.get("Id").lower() for s in root.findall(".//c:supportedOS", ns)}
for name, guid in [("Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
                   ("Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
                   ("Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")]:
    if guid not in systems:
        problems.append(f"no supportedOS for {name}")
settings = root.find(".//v3:windowsSettings", ns)
def setting(tag):
    node = settings.find(tag, ns) if settings is not None else None
    return node.text.strip() if node is not None and node.text else None
expect("longPathAware", setting("ws16:longPathAware"), "true")
expect("dpiAwareness", setting("ws16:dpiAwareness"), "PerMonitorV2, PerMonitor")
expect("dpiAware", setting("ws05:dpiAware"), "true/pm")
for p in problems:
    print("exe-resources: manifest " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
grep -q "level=\"$level\"" "$work/manifest.xml" || fail "manifest text has no level=\"$level\""
echo "exe-resources: $(basename "$exe"): manifest, $level"

# The version resource: type 16; its fixed part and its strings.
wrestool -x --raw -t 16 "$exe" >"$work/version.bin"
[ -s "$work/version.bin" ] || fail "no version resource"
python3 - "$work/version.bin" "$version" <<'PY' || fail "version resource: see above"
import struct, sys
data = open(sys.argv[1], "rb").read()
version = tuple(int(p) for p in sys.argv[2].split("."))
at = data.find(struct.pack("<I", 0xFEEF04BD))
if at < 0:
    sys.exit("exe-resources: no VS_FIXEDFILEINFO")
ms, ls, pms, pls = struct.unpack_from("<4I", data, at + 8)
def parts(hi, lo):
    return (hi >> 16, hi & 0xFFFF, lo >> 16, lo & 0xFFFF)
problems = []
if parts(ms, ls) != version:
    problems.append(f"file version {parts(ms, ls)}, expected {version}")
if parts(pms, pls) != version:
    problems.append(f"product version {parts(pms, pls)}, expected {version}")
text = data.decode("utf-16-le", errors="replace")
for key in ["FileVersion", "ProductVersion"]:
    if f"{key}\0{sys.argv[2]}" not in text.replace("\0\0", "\0"):
        problems.append(f"no {key} string {sys.argv[2]}")
for key in ["ProductName", "FileDescription", "LegalCopyright", "CompanyName"]:
    if key not in text:
        problems.append(f"no {key}")
if "General Public License" not in text:
    problems.append("the copyright does not name the licence")
for p in problems:
    print("exe-resources: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "exe-resources: $(basename "$exe"): version $version"

if [ -n "$icon" ]; then
    # The icon group Qt's window class and Explorer load (IDI_ICON1), with its images.
    wrestool -l -t 14 "$exe" | grep -q -- "--name='IDI_ICON1'" || fail "no icon group IDI_ICON1"
    wrestool -x -t 14 -n IDI_ICON1 "$exe" >"$work/icon.ico"
    sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*--bit-depth=32.*/\1/p' | sort -n | tr '\n' ' ')
    for size in 16 20 24 32 40 48 64 256; do
        [[ " $sizes" == *" $size "* ]] || fail "the icon has no ${size}x${size} 32-bit image (it has: $sizes)"
    done
    echo "exe-resources: $(basename "$exe"): icon group IDI_ICON1, sizes $sizes"
else
    if wrestool -l -t 14 "$exe" | grep -q .; then fail "an icon group it should not have"; fi
fi
