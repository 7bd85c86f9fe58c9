"""Small writer for our .lrf label templates.

Positions are given here in millimetres (the documents we design from are measured in mm) and
written in the engine's 1/96-inch units. Every helper returns one XML element as text. `role`
marks an object drawn around ("frame") or under ("background") others on purpose.
"""

from xml.sax.saxutils import escape, quoteattr

U_PER_MM = 96 / 25.4


def u(mm):
    """Millimetres to template units, rounded to a tenth."""
    value = round(mm * U_PER_MM, 1)
    return str(int(value)) if value == int(value) else str(value)


def _attrs(pairs):
    out = []
    for key, value in pairs:
        if value is None:
            continue
        if isinstance(value, bool):
            value = "true" if value else "false"
        out.append(f"{key}={quoteattr(str(value))}")
    return " ".join(out)


def _box(name, x, y, w, h):
    return [("name", name), ("x", u(x)), ("y", u(y)), ("width", u(w)), ("height", u(h))]


def memo(name, x, y, w, h, lines, size=9, bold=None, italic=None, align=None, valign=None,
         wrap=None, fill=None, color=None, frame=None, frame_width=None, rotation=None,
         visible=None, role=None, min_size=None):
    """A text box; `min_size` (points) lets a text that does not fit shrink down to it."""
    if isinstance(lines, str):
        lines = [lines]
    attrs = _box(name, x, y, w, h) + [
        ("size", size), ("bold", bold), ("italic", italic), ("align", align),
        ("valign", valign), ("wordWrap", wrap), ("minSize", min_size), ("fill", fill),
        ("color", color),
        ("frame", frame), ("frameWidth", frame_width), ("rotation", rotation),
        ("visible", visible), ("role", role)]
    if not lines:
        return f"<memo {_attrs(attrs)}/>"
    body = "".join(f"<line>{escape(line)}</line>" if line else "<line/>" for line in lines)
    return f"<memo {_attrs(attrs)}>{body}</memo>"


def picture(name, x, y, w, h, file=None, frame=None, visible=None, role=None):
    attrs = _box(name, x, y, w, h) + [("file", file), ("frame", frame), ("visible", visible),
                                      ("role", role)]
    return f"<picture {_attrs(attrs)}/>"


def barcode(name, x, y, w, h, text, kind="Code128", show_text=None, size=None, visible=None,
            rotation=None):
    attrs = _box(name, x, y, w, h) + [("type", kind), ("text", text), ("showText", show_text),
                                      ("size", size), ("rotation", rotation),
                                      ("visible", visible)]
    return f"<barcode {_attrs(attrs)}/>"


def hline(x, y, w, width=1, name=None):
    attrs = [("name", name), ("x", u(x)), ("y", u(y)), ("width", u(w)), ("height", "0"),
             ("lineWidth", width)]
    return f"<line {_attrs(attrs)}/>"


def vline(x, y, h, width=1, name=None):
    attrs = [("name", name), ("x", u(x)), ("y", u(y)), ("width", "0"), ("height", u(h)),
             ("lineWidth", width)]
    return f"<line {_attrs(attrs)}/>"


def rect(name, x, y, w, h, fill=None, frame_width=None, visible=None, role=None):
    attrs = _box(name, x, y, w, h) + [("fill", fill), ("frameWidth", frame_width),
                                      ("visible", visible), ("role", role)]
    return f"<rectangle {_attrs(attrs)}/>"


class Page:
    """One template: a page setup and the objects of its master-data band."""

    def __init__(self, width, height, columns=1, rows=1, margins=(0, 0, 0, 0), column_gap=0,
                 band_height=None):
        self.width = width
        self.height = height
        self.columns = columns
        self.rows = rows
        self.margins = margins
        self.column_gap = column_gap
        self.band_height = band_height
        self.objects = []

    def add(self, *elements):
        for element in elements:
            if isinstance(element, (list, tuple)):
                self.add(*element)
            elif element:
                self.objects.append(element)

    def xml(self, comment):
        left, top, right, bottom = self.margins
        page = _attrs([
            ("width", self.width), ("height", self.height), ("orientation", "portrait"),
            ("marginLeft", left), ("marginTop", top), ("marginRight", right),
            ("marginBottom", bottom), ("columns", self.columns), ("rows", self.rows),
            ("columnGap", u(self.column_gap) if self.column_gap else None)])
        band_height = self.band_height if self.band_height is not None else 0
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               f"<!-- {escape(comment)} Written by tools/templates/make_labels.py. -->",
               '<report version="1">',
               f"  <page {page}>",
               f'    <band type="masterData" height="{u(band_height)}">']
        out += [f"      {element}" for element in self.objects]
        out += ["    </band>", "  </page>", "</report>", ""]
        return "\n".join(out)
