#!/usr/bin/env python3
"""Writes a folder of version 6 device descriptions for the loader benchmark.

Each description has a realistic mix of registers: plain ones, ones with access rules and
limits, enumerations, decimal scaling with affixes, conditional and switch statements, write
rules, registers that inherit from a base register, and virtual registers composed of others.
The output is deterministic for a given seed.
"""

import argparse
import pathlib
import random
from xml.sax.saxutils import escape


def expression(text):
    return f"<Expression>{escape(text)}</Expression>"


def conditional_if(condition, then, otherwise):
    return (f"<Conditional><If><Condition><Expression>{escape(condition)}</Expression></Condition>"
            f"<Then>{then}</Then><Else>{otherwise}</Else></If></Conditional>")


def conditional_switch(selector, cases, default):
    body = "".join(f"<Case><Value>{value}</Value><Statement>{statement}</Statement></Case>"
                   for value, statement in cases)
    return (f"<Conditional><Switch><Selector>{escape(selector)}</Selector><Cases>{body}</Cases>"
            f"<DefaultCase><Statement>{default}</Statement></DefaultCase></Switch></Conditional>")


def information(kind, prefix, index, address=None):
    uid = f"{prefix}_{index:03d}"
    address_xml = f"<Address>{address}</Address>" if address is not None else ""
    return uid, (f"<{kind}><Description>Parameter {index} of the device, as shown in the manual"
                 f"</Description><ExpandedName>Parameter number {index}</ExpandedName>"
                 f"<Mnemonic>P{index:03d}</Mnemonic>{address_xml}"
                 f"<UniqueIdentifier>{uid}</UniqueIdentifier></{kind}>")


def special_dependency(rng, earlier, base):
    parts = []
    if base:
        parts.append(f"<BaseRegister><UniqueIdentifier>{base}</UniqueIdentifier></BaseRegister>")
    roll = rng.random()
    if roll < 0.15 and earlier:
        targets = "".join(f"<Register>{uid}</Register>" for uid in rng.sample(earlier, min(3, len(earlier))))
        parts.append("<AfterWriteRules><ModificationDependency><ClearCachedRegisterValues>"
                     f"<RegistersList>{targets}</RegistersList></ClearCachedRegisterValues>"
                     "</ModificationDependency></AfterWriteRules>")
    elif roll < 0.2:
        first = rng.randrange(0, 200)
        parts.append("<AfterWriteRules><ModificationDependency><ClearCachedRegisterValues>"
                     f"<AddressInterval><FirstAddress><Address>{first}</Address></FirstAddress>"
                     f"<LastAddress><Address>{first + 20}</Address></LastAddress></AddressInterval>"
                     "</ClearCachedRegisterValues></ModificationDependency></AfterWriteRules>")
    if rng.random() < 0.1:
        parts.append("<BeforeWriteRules><PreWriteValidation><RequestUserConfirmation>"
                     "<Message>Changing this value restarts the measurement. Continue?</Message>"
                     "</RequestUserConfirmation></PreWriteValidation></BeforeWriteRules>")
    return f"<SpecialDependency>{''.join(parts)}</SpecialDependency>" if parts else ""


def constraints(rng, earlier):
    lock = rng.choice(earlier) if earlier else "HR_LOCK"
    if rng.random() < 0.3:
        writable = conditional_if(f"{lock} = 0", expression("true"), expression("false"))
    else:
        writable = expression(f"{lock} <> 1")
    access = (f"<Access><Writable>{writable}</Writable>"
              f"<Displayable>{expression('true')}</Displayable>"
              f"<Dynamic>{expression('false')}</Dynamic></Access>")
    low = rng.randrange(-1000, 0)
    high = rng.randrange(1, 10000)
    limits = (f"<Range><LowerLimit>{expression(f'VALUE >= {low}')}</LowerLimit>"
              f"<UpperLimit>{expression(f'VALUE <= {high}')}</UpperLimit></Range>")
    return f"<Constraints>{access}{limits}</Constraints>"


def visual_formatting(rng, earlier):
    roll = rng.random()
    if roll < 0.35:
        count = rng.randrange(2, 8)
        entries = "".join(f"<Entry><Value>{value}</Value><Representation>Option {value}"
                          "</Representation></Entry>" for value in range(count))
        return (f"<VisualFormatting><ComplexRepresentation><Enumeration>{entries}</Enumeration>"
                "</ComplexRepresentation></VisualFormatting>")
    if roll < 0.75:
        selector = rng.choice(earlier) if earlier else "HR_DP"
        if rng.random() < 0.3:
            transformation = conditional_switch(selector, [(0, expression("VALUE")),
                                                           (1, expression("VALUE * 10")),
                                                           (2, expression("VALUE * 100"))],
                                                expression("VALUE"))
        else:
            transformation = expression("VALUE * 1")
        return ("<VisualFormatting><ValueTransformation>"
                f"<TransformationFormulae>{transformation}</TransformationFormulae>"
                f"<ReverseFormulae>{expression('VALUE / 1')}</ReverseFormulae></ValueTransformation>"
                "<TypeConversion><TargetType>int16</TargetType></TypeConversion>"
                "<ComplexRepresentation><DecimalFormatting><SimplePotentiation>"
                f"<Exponent>-{selector}</Exponent></SimplePotentiation></DecimalFormatting>"
                "</ComplexRepresentation><AffixAppend><Prefix></Prefix><Suffix> mA</Suffix>"
                "</AffixAppend></VisualFormatting>")
    return ""


def description(rng, number, registers):
    prefix = f"D{number:03d}"
    physical = []
    earlier = []
    for index in range(registers - registers // 10):
        uid, info = information("PhysicalInformation", prefix, index, address=index)
        # Every fifth register inherits from an earlier one, as families of similar parameters do.
        base = rng.choice(earlier) if earlier and index % 5 == 0 else None
        if base:
            body = info + special_dependency(rng, earlier, base)
            if rng.random() < 0.5:
                body += "<VisualFormatting><AffixAppend><Suffix> s</Suffix></AffixAppend></VisualFormatting>"
        else:
            body = (info + special_dependency(rng, earlier, None) + constraints(rng, earlier)
                    + visual_formatting(rng, earlier))
        physical.append(f"<Register>{body}</Register>")
        earlier.append(uid)
    virtual = []
    for index in range(registers // 10):
        uid, info = information("VirtualInformation", prefix + "V", index)
        parts = "".join(f"<Part>{part}</Part>" for part in rng.sample(earlier, 2))
        virtual.append(f"<Register>{info}{constraints(rng, earlier)}"
                       f"<Composition><Concatenation>{parts}</Concatenation></Composition>"
                       f"{visual_formatting(rng, earlier)}</Register>")
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<Device version="6">'
        f"<Identification><FirmwareVersion>{number % 7 + 1}</FirmwareVersion>"
        f"<HardwareVersion>1</HardwareVersion><Version>6</Version>"
        f"<DeviceIdentifier>{300 + number}</DeviceIdentifier></Identification>"
        f"<About><Description>Process indicator model {number}</Description>"
        f"<ComercialName>Indicator {number}</ComercialName><ProductName>PI{number:03d}</ProductName>"
        "</About><Protection><DefaultPassword>4862</DefaultPassword></Protection>"
        f"<Registers><PhysicalRegisters>{''.join(physical)}</PhysicalRegisters>"
        f"<VirtualRegisters>{''.join(virtual)}</VirtualRegisters>"
        "<ConfigurationRegisters><IdentificationRegisters>"
        f"<FirmwareVersion>{prefix}_000</FirmwareVersion><HardwareVersion>{prefix}_001</HardwareVersion>"
        f"<DeviceIdentifier>{prefix}_002</DeviceIdentifier></IdentificationRegisters>"
        f"<CommunicationRegisters><Address>{prefix}_003</Address></CommunicationRegisters>"
        "<ProtectionRegisters><Autentication>HR_PASS</Autentication>"
        "<Personalization>HR_PASC</Personalization></ProtectionRegisters></ConfigurationRegisters>"
        "</Registers><Communication><SupportedConfiguration><Serial>"
        "<BaudRate><Rate>9600</Rate><Rate>19200</Rate><Rate>38400</Rate><Rate>115200</Rate></BaudRate>"
        "<DataBits><Bits>8</Bits></DataBits><StopBits><Bits>1</Bits><Bits>2</Bits></StopBits>"
        "</Serial></SupportedConfiguration><SupportedProtocols><ModbusRTU>"
        "<AllowsMultipleWrite>false</AllowsMultipleWrite><AllowsMultipleRead>true</AllowsMultipleRead>"
        "<DefaultWriteCommand>6</DefaultWriteCommand><DefaultReadCommand>3</DefaultReadCommand>"
        "</ModbusRTU></SupportedProtocols><SupportedCommands><ModbusRTU><Code>3</Code><Code>4</Code>"
        "<Code>6</Code><Code>16</Code></ModbusRTU></SupportedCommands></Communication></Device>\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--files", type=int, default=200)
    parser.add_argument("--registers", type=int, default=300)
    parser.add_argument("--seed", type=int, default=6)
    arguments = parser.parse_args()

    rng = random.Random(arguments.seed)
    arguments.folder.mkdir(parents=True, exist_ok=True)
    for number in range(arguments.files):
        text = description(rng, number, arguments.registers)
        (arguments.folder / f"device{number:03d}.zdd").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
