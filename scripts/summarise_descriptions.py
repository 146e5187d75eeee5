"""Prints a readable summary of `pandrel-cli describe` output (JSON on standard input)."""
import json
import os
import sys


def representation_kind(register):
    return register["representation"]["kind"]


def main():
    descriptions = json.load(sys.stdin)
    unreadable = 0
    for entry in descriptions:
        name = os.path.basename(entry["file"])
        if not entry["readable"]:
            unreadable += 1
            print(f"{name}: UNREADABLE - {entry['error']}")
            continue
        ident = entry["identification"]
        about = entry["about"]
        registers = entry["registers"]
        physical = [r for r in registers if r["kind"] == "physical"]
        virtual = [r for r in registers if r["kind"] == "virtual"]
        print(f"{name} (format version {entry['version']})")
        print(f"  {about['comercialName']} [{about['productName']}] - {about['description']}")
        print(f"  device 0x{ident['deviceIdentifier']:04X}, version {ident['version']}, "
              f"hardware {ident['hardwareVersion']}, firmware {ident['firmwareVersion']}")
        print(f"  registers: {len(physical)} physical, {len(virtual)} virtual; "
              f"address register {entry['addressRegister'] or '-'}; "
              f"password registers {entry['protectionRegisters']['autentication']}/"
              f"{entry['protectionRegisters']['personalization']}")
        kinds = {}
        for register in registers:
            kinds[representation_kind(register)] = kinds.get(representation_kind(register), 0) + 1
        types = sorted({r["targetType"] for r in registers if r["targetType"]})
        inherited = sum(1 for r in registers if r["baseRegister"])
        confirmations = sum(1 for r in registers if r["beforeWrite"]["kind"] == "confirmation")
        after = sum(1 for r in registers if r["afterWrite"]["kind"] != "none")
        print(f"  representations: " + ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())))
        print(f"  type conversions: {', '.join(types) or '-'}; inheriting registers: {inherited}; "
              f"confirmations: {confirmations}; after-write rules: {after}")
        serial = entry["serial"]
        print(f"  line: baud rates {serial.get('baudRates')}, commands {entry['commands']}")
        for register in registers[:3]:
            address = register.get("address", "-")
            print(f"    {register['uniqueIdentifier']:<10} @{address!s:<5} {register['expandedName']}")
        if len(registers) > 3:
            print(f"    ... and {len(registers) - 3} more")
        print()
    print(f"{len(descriptions) - unreadable} of {len(descriptions)} descriptions readable")
    return 1 if unreadable else 0


if __name__ == "__main__":
    sys.exit(main())
