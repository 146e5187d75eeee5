#!/usr/bin/env python3
"""Lists the user-visible texts of the device (.zdd) and interface (.zid) descriptions.

These are the texts the program passes through its translation tables before showing them, so
each of them needs a number in the language files: the device's commercial name and description;
each register's name and description, its enumeration options, its confirmation message, and its
mnemonic, prefix and suffix when these are words; category and screen names. Category and screen
descriptions are never shown and are left out. The list is stable: description files in
name order (device descriptions first), texts in document order, each distinct text once at its
first occurrence.

  extract_description_texts.py [--descriptors DIR]
      prints the texts, one per line (line feeds and tabs written as \\n and \\t)
  extract_description_texts.py --xml --first N [--omit FILE.zsl]
      prints them as <Text> elements numbered from N, ready for the Portuguese language file;
      --omit leaves out the texts that FILE.zsl already holds
  extract_description_texts.py --check FILE.zsl
      prints the texts that FILE.zsl lacks; exit status 1 when there are any
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

DEFAULT_DESCRIPTORS = Path(__file__).resolve().parents[2] / "data" / "descriptors"

# A text with nothing to translate (numbers, symbols) needs no number.
LETTER = re.compile(r"[^\W\d_]")


def has_letter(text):
    return bool(LETTER.search(text))


def is_word(text):
    """A mnemonic or an affix is translated only when it is written as a word ("Horas", "dias"),
    not as a code or a unit symbol ("DPPO", "bAud", "mA", "°C", "min"): letters only, a first
    word of at least four letters, and no capital letter after the first character."""
    words = text.split()
    return (bool(words) and all(word.isalpha() for word in words) and len(words[0]) >= 4
            and not any(c.isupper() for c in text.strip()[1:]))


def child(element, name):
    """The first child element of that name, as the description readers take it."""
    return None if element is None else element.find(name)


def text_of(element):
    if element is None:
        return ""
    return "".join(element.itertext())


def children(element):
    return [] if element is None else list(element)


def path(element, *names):
    for name in names:
        element = child(element, name)
    return element


def register_texts(entry, information_name, mnemonic_name, confirmations):
    information = child(entry, information_name)
    yield text_of(child(information, "ExpandedName")), True
    yield text_of(child(information, "Description")), True
    yield text_of(child(information, mnemonic_name)), False
    formatting = child(entry, "VisualFormatting")
    for association in children(path(formatting, "ComplexRepresentation", "Enumeration")):
        yield text_of(child(association, "Representation")), True
    affixes = child(formatting, "AffixAppend")
    yield text_of(child(affixes, "Prefix")), False
    yield text_of(child(affixes, "Suffix")), False
    if confirmations:
        rule = path(entry, "SpecialDependency", "BeforeWriteRules", "PreWriteValidation",
                    "RequestUserConfirmation", "Message")
        yield text_of(rule), True


def device_texts(root):
    about = child(root, "About")
    yield text_of(child(about, "ComercialName")), True
    yield text_of(child(about, "Description")), True
    registers = child(root, "Registers")
    version = root.get("version", "").strip()
    if version == "1":
        for entry in children(child(registers, "RegistersDescriptions")):
            information = child(entry, "Information")
            mnemonic = "InternalName" if (information is not None
                                          and information.get("version", "").strip() == "1") \
                else "Mnemonic"
            yield from register_texts(entry, "Information", mnemonic, False)
        return
    # Version 5 has no before-write rules; every later version reads them as version 6 does.
    confirmations = version != "5"
    for entry in children(child(registers, "PhysicalRegisters")):
        yield from register_texts(entry, "PhysicalInformation", "Mnemonic", confirmations)
    for entry in children(child(registers, "VirtualRegisters")):
        yield from register_texts(entry, "VirtualInformation", "Mnemonic", confirmations)


def interface_texts(root):
    for category in children(child(root, "Categories")):
        yield text_of(path(category, "CategoryInformation", "ExpandedName")), True
        for screen in children(child(category, "Screens")):
            yield text_of(path(screen, "ScreenInformation", "ExpandedName")), True


def file_texts(file):
    try:
        root = ElementTree.parse(file).getroot()
    except ElementTree.ParseError as error:
        print(f"warning: {file.name} left out: {error}", file=sys.stderr)
        return
    if file.suffix == ".zdd" and root.tag == "Device":
        yield from device_texts(root)
    elif file.suffix == ".zid" and root.tag == "Interface":
        yield from interface_texts(root)


def description_texts(folder):
    files = sorted(folder.glob("*.zdd")) + sorted(folder.glob("*.zid"))
    seen = set()
    for file in files:
        if not file.is_file():
            continue
        for text, always in file_texts(file):
            if not has_letter(text) or (not always and not is_word(text)) or text in seen:
                continue
            seen.add(text)
            yield text


def language_file_texts(file):
    root = ElementTree.parse(file).getroot()
    # Numbered texts are the elements holding exactly one text node.
    return [element.text for element in root
            if element.text and len(element) == 0 and not element.text.isspace()]


def escape_line(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def escape_xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--descriptors", type=Path, default=DEFAULT_DESCRIPTORS)
    parser.add_argument("--xml", action="store_true", help="print <Text> elements")
    parser.add_argument("--first", type=int, default=1, help="number of the first element")
    parser.add_argument("--omit", type=Path, help="leave out the texts this language file holds")
    parser.add_argument("--check", type=Path, help="list the texts this language file lacks")
    arguments = parser.parse_args()

    texts = list(description_texts(arguments.descriptors))
    if arguments.check:
        present = set(language_file_texts(arguments.check))
        missing = [text for text in texts if text not in present]
        for text in missing:
            print(escape_line(text))
        return 1 if missing else 0
    if arguments.omit:
        present = set(language_file_texts(arguments.omit))
        texts = [text for text in texts if text not in present]
    for number, text in enumerate(texts, arguments.first):
        if arguments.xml:
            print(f'  <Text number="{number}">{escape_xml(text)}</Text>')
        else:
            print(escape_line(text))
    return 0


if __name__ == "__main__":
    sys.exit(main())
