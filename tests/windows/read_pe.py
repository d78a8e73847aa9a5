#!/usr/bin/env python3
"""Reads what Windows reads from a program's file (PE32+), and the images of an .ico file, for
tests/windows/zip_test.sh. Prints plain lines for the test to compare; exits 1 on a file it
cannot read.

  read_pe.py subsystem FILE   gui, console or the number
  read_pe.py imports FILE     the DLLs it imports, one a line
  read_pe.py version FILE     the version resource: "fixed FileVersion 1.0.0.0",
                              "string 040C04B0 FileDescription=...", "translation 040C 1200"
  read_pe.py manifest FILE    the manifest (RT_MANIFEST 1) read as XML: "description ...",
                              "dpiAwareness ...", one line for each setting Windows would see
  read_pe.py icons FILE       the images of its first icon group: "64x64 <sha256>", one a line
  read_pe.py ico FILE.ico     the images of an icon file, in the same form
"""
import hashlib
import struct
import sys
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


class PE:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        (pe_at,) = struct.unpack_from("<I", self.data, 0x3C)
        if self.data[:2] != b"MZ" or self.data[pe_at : pe_at + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        coff = pe_at + 4
        sections, optional_size = struct.unpack_from("<H12xH", self.data, coff + 2)
        optional = coff + 20
        (magic,) = struct.unpack_from("<H", self.data, optional)
        if magic != 0x20B:
            raise ValueError("not a 64-bit program")
        (self.subsystem,) = struct.unpack_from("<H", self.data, optional + 68)
        (count,) = struct.unpack_from("<I", self.data, optional + 108)
        self.directories = [
            struct.unpack_from("<II", self.data, optional + 112 + 8 * i) for i in range(count)
        ]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            virtual_size, rva, raw_size, raw_at = struct.unpack_from("<4I", self.data, at + 8)
            self.sections.append((rva, max(virtual_size, raw_size), raw_at))

    def offset(self, rva):
        for start, size, raw_at in self.sections:
            if start <= rva < start + size:
                return raw_at + rva - start
        raise ValueError("address 0x%x is in no section" % rva)

    def c_string(self, rva):
        at = self.offset(rva)
        return self.data[at : self.data.index(b"\0", at)].decode("ascii")

    def imports(self):
        rva, _ = self.directories[1]
        names = []
        at = self.offset(rva) if rva else None
        while at is not None:
            entry = struct.unpack_from("<5I", self.data, at)
            if entry == (0, 0, 0, 0, 0):
                break
            names.append(self.c_string(entry[3]))
            at += 20
        return names

    def resources(self, kind):
        """{id: bytes} of one resource type, each in its first language."""
        root, _ = self.directories[2]
        if not root:
            return {}
        base = self.offset(root)

        def entries(directory):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                yield key, target

        found = {}
        for key, types in entries(0):
            if key != kind or not types & 0x80000000:
                continue
            for name, languages in entries(types & 0x7FFFFFFF):
                _, leaf = next(entries(languages & 0x7FFFFFFF))
                data_rva, size = struct.unpack_from("<II", self.data, base + leaf)
                at = self.offset(data_rva)
                found.setdefault(name, self.data[at : at + size])
        return found


def align4(n):
    return (n + 3) & ~3


def version_node(data, at, depth=0):
    """One node of VS_VERSIONINFO: (key, value bytes, children, end). The strings, three levels
    down, are its leaves; writers disagree on whether their lengths count bytes or characters,
    so a string's value runs to its NUL."""
    length, value_length, is_text = struct.unpack_from("<3H", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6 : key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    if depth == 3:
        value_end = value_at
        while value_end < end and data[value_end : value_end + 2] != b"\0\0":
            value_end += 2
        return key, data[value_at:value_end], [], end
    value = data[value_at : value_at + (2 * value_length if is_text else value_length)]
    children, child = [], align4(value_at + len(value))
    while child < end:
        node = version_node(data, child, depth + 1)
        children.append(node)
        child = align4(node[3])
    return key, value, children, end


def version_lines(pe):
    blocks = pe.resources(RT_VERSION)
    if 1 not in blocks:
        return ["no version resource"]
    key, fixed, children, _ = version_node(blocks[1], 0)
    lines = []
    if key == "VS_VERSION_INFO" and len(fixed) >= 52:
        signature, _, fms, fls, pms, pls = struct.unpack_from("<6I", fixed)
        if signature == 0xFEEF04BD:
            for name, ms, ls in (("FileVersion", fms, fls), ("ProductVersion", pms, pls)):
                lines.append("fixed %s %d.%d.%d.%d" % (name, ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF))
    for block, _, tables, _ in children:
        for table, value, entries, _ in tables:
            if block == "StringFileInfo":
                for name, text, _, _ in entries:
                    lines.append("string %s %s=%s" % (table, name, text.decode("utf-16-le")))
            elif block == "VarFileInfo" and table == "Translation":
                for i in range(0, len(value) - 3, 4):
                    lines.append("translation %04X %d" % struct.unpack_from("<HH", value, i))
    return lines


def manifest_lines(pe):
    manifests = pe.resources(RT_MANIFEST)
    if 1 not in manifests:
        return ["no manifest"]
    root = ET.fromstring(manifests[1])
    asm1, asm3 = "urn:schemas-microsoft-com:asm.v1", "urn:schemas-microsoft-com:asm.v3"
    smi = "http://schemas.microsoft.com/SMI/"
    lines = []
    # Windows reads each setting only in its own namespace: elsewhere it is not there at all.
    for element in root.iter("{%s}assemblyIdentity" % asm1):
        lines.append("identity %s %s %s" % (element.get("name"), element.get("version"),
                                             element.get("processorArchitecture")))
    for tag, namespace in (("description", asm1), ("dpiAwareness", smi + "2016/WindowsSettings"),
                           ("dpiAware", smi + "2005/WindowsSettings"),
                           ("activeCodePage", smi + "2019/WindowsSettings")):
        for element in root.iter("{%s}%s" % (namespace, tag)):
            lines.append("%s %s" % (tag, (element.text or "").strip()))
    for element in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS"):
        lines.append("supportedOS %s" % element.get("Id").lower())
    for element in root.iter("{%s}requestedExecutionLevel" % asm3):
        lines.append("requestedExecutionLevel %s" % element.get("level"))
    return lines


def image_line(width, height, image):
    return "%dx%d %s" % (width or 256, height or 256, hashlib.sha256(image).hexdigest())


def icon_lines(pe):
    groups = pe.resources(RT_GROUP_ICON)
    if not groups:
        return ["no icon"]
    group = groups[min(groups)]
    images = pe.resources(RT_ICON)
    (count,) = struct.unpack_from("<4xH", group)
    lines = []
    for i in range(count):
        width, height, _, _, _, _, _, image_id = struct.unpack_from("<4B2HIH", group, 6 + 14 * i)
        lines.append(image_line(width, height, images.get(image_id, b"")))
    return lines


def ico_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    _, kind, count = struct.unpack_from("<3H", data)
    if kind != 1:
        raise ValueError("not an icon file")
    lines = []
    for i in range(count):
        width, height, _, _, _, _, size, at = struct.unpack_from("<4B2H2I", data, 6 + 16 * i)
        lines.append(image_line(width, height, data[at : at + size]))
    return lines


def main(command, path):
    if command == "ico":
        lines = ico_lines(path)
    else:
        pe = PE(path)
        lines = {
            "subsystem": lambda: [{2: "gui", 3: "console"}.get(pe.subsystem, str(pe.subsystem))],
            "imports": pe.imports,
            "version": lambda: version_lines(pe),
            "manifest": lambda: manifest_lines(pe),
            "icons": lambda: icon_lines(pe),
        }[command]()
    sys.stdout.buffer.write("".join(line + "\n" for line in lines).encode("utf-8"))


if __name__ == "__main__":
    try:
        main(*sys.argv[1:])
    except (OSError, ValueError, KeyError, TypeError, struct.error, ET.ParseError) as error:
        print("read_pe.py %s: %s" % (" ".join(sys.argv[1:]), error), file=sys.stderr)
        sys.exit(1)
