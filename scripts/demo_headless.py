"""Recognises the device on a port with pandrel-cli, then reads the registers of the first screen
of its interface description and prints them as the configuration screen would show them.

    python3 demo_headless.py BIN_FOLDER PORT

BIN_FOLDER holds pandrel-cli with descriptors/ and strings/ beside it. Texts are shown in English,
taken from the language files as the program takes them.
"""
import glob
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# The program's English language file is language 1; descriptions are written in language 0.
BASE_LANGUAGE = "pt-BR.zsl"
SHOWN_LANGUAGE = "en.zsl"
# A virtual register joins four decimal digits per component, the last one the most significant.
DIGITS_PER_COMPONENT = 10000


class CliError(Exception):
    pass


def run_cli(folder, *arguments):
    command = [os.path.join(folder, "pandrel-cli"), *arguments]
    finished = subprocess.run(command, capture_output=True, text=True, check=False)
    if finished.returncode != 0 and not finished.stdout:
        raise CliError(f"{' '.join(arguments[:1])}: {finished.stderr.strip()}")
    return finished


def read_texts(path):
    return {int(element.get("number")): element.text or ""
            for element in ElementTree.parse(path).getroot().iter("Text")}


class Translation:
    """TranslateText: a description's text under its number in the shown language."""

    def __init__(self, folder):
        strings = os.path.join(folder, "strings")
        base = read_texts(os.path.join(strings, BASE_LANGUAGE))
        self.shown = read_texts(os.path.join(strings, SHOWN_LANGUAGE))
        self.numbers = {}
        for number in sorted(base, reverse=True):
            self.numbers[base[number]] = number

    def __call__(self, text):
        number = self.numbers.get(text)
        return self.shown.get(number, text) if number else text

    def text(self, number):
        return self.shown.get(number, f"text {number}")


def same_identity(a, b):
    keys = ("deviceIdentifier", "version", "hardwareVersion", "firmwareVersion")
    return all(a[key] == b[key] for key in keys)


def description_file(folder, identification):
    files = sorted(glob.glob(os.path.join(folder, "descriptors", "*.zdd")))
    described = json.loads(run_cli(folder, "describe", *files).stdout)
    for entry in described:
        if entry["readable"] and same_identity(entry["identification"], identification):
            return entry
    raise CliError("no description file has the recognised identification")


def first_screen(folder, identification):
    catalogue = json.loads(run_cli(folder, "catalogue").stdout)
    for interface in catalogue["interfaces"]:
        if not same_identity(interface["identification"], identification):
            continue
        categories = {category["uniqueIdentifier"]: category
                      for category in interface["categories"]}
        order = [name for name in interface.get("order", []) if name in categories]
        category = categories[order[0]] if order else interface["categories"][0]
        return category, category["screens"][0]
    raise CliError("the catalogue has no interface description for the recognised device")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 1
    folder, port = sys.argv[1], sys.argv[2]
    translate = Translation(folder)

    print(f"pandrel-cli recognise --port {port}")
    recognised = run_cli(folder, "recognise", "--port", port)
    outcome = json.loads(recognised.stdout)
    print(f"  status {outcome['status']}: {translate.text(outcome['status'])}")
    if "device" not in outcome:
        return recognised.returncode or 1
    identification = outcome["device"]["identification"]
    print(f"  device {outcome['device']['productName']}: identifier "
          f"0x{identification['deviceIdentifier']:04X}, description version "
          f"{identification['version']}, hardware {identification['hardwareVersion']}, "
          f"firmware {identification['firmwareVersion']}")

    description = description_file(folder, identification)
    about = description["about"]
    print(f"  {translate(about['comercialName'])}")
    print(f"  {translate(about['description'])}")
    print()

    category, screen = first_screen(folder, identification)
    registers = {register["uniqueIdentifier"]: register
                 for register in description["registers"]}
    shown = screen["registers"]
    components = [part for uid in shown
                  for part in registers.get(uid, {}).get("composition") or []]
    wanted = list(dict.fromkeys(
        uid for uid in shown + components if registers.get(uid, {}).get("kind") == "physical"))
    path = description["file"]
    print(f"First screen: {translate(category['expandedName'])} > "
          f"{translate(screen['expandedName'])}")
    print(f"pandrel-cli read --description {os.path.relpath(path, folder)} {' '.join(wanted)}")
    read = run_cli(folder, "read", "--port", port, "--description", path, *wanted)
    if read.returncode != 0:
        raise CliError(read.stderr.strip())
    raw = {}
    for line in read.stdout.splitlines():
        uid, _, value = line.partition("=")
        if value:
            raw[uid] = int(value)
    for uid, register in registers.items():
        parts = register.get("composition")
        if uid in shown and parts and all(part in raw for part in parts):
            raw[uid] = sum(raw[part] * DIGITS_PER_COMPONENT ** index
                           for index, part in enumerate(parts))

    values = [argument for uid, value in raw.items() for argument in ("--value", f"{uid}={value}")]
    width = max(len(translate(registers[uid]["expandedName"])) for uid in shown if uid in registers)
    for uid in shown:
        if uid not in raw:
            print(f"  {uid:<8} (not read)")
            continue
        text = run_cli(folder, "show", "--description", path, "--register", uid,
                       "--raw", str(raw[uid]), *values).stdout.strip()
        name = translate(registers[uid]["expandedName"])
        print(f"  {uid:<8} {name:<{width}}  {text:<14} (raw {raw[uid]})")
    if "HR_FILT" in registers:
        change_and_read_back(folder, port, path, translate(registers["HR_FILT"]["expandedName"]))
    return 0


def change_and_read_back(folder, port, path, name, uid="HR_FILT", typed="2.5 s"):
    """Writes a value as a user would type it, then reads it back from the device."""
    print()
    print(f"Changing {name} to {typed}:")
    raw = run_cli(folder, "parse", "--description", path, "--register", uid,
                  "--text", typed).stdout.strip()
    print(f"  pandrel-cli write --description {os.path.relpath(path, folder)} {uid}={raw}")
    written = run_cli(folder, "write", "--port", port, "--description", path, f"{uid}={raw}")
    if written.returncode != 0:
        raise CliError(written.stderr.strip())
    read = run_cli(folder, "read", "--port", port, "--description", path, uid)
    if read.returncode != 0:
        raise CliError(read.stderr.strip())
    value = read.stdout.strip().partition("=")[2]
    shown = run_cli(folder, "show", "--description", path, "--register", uid,
                    "--raw", value).stdout.strip()
    print(f"  read back from the device: {shown} (raw {value})")


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CliError as error:
        print(f"error: {error}", file=sys.stderr)
        sys.exit(1)
