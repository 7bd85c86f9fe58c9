#!/usr/bin/env python3
"""Writes the AR, content-declaration and simplified-DANFE templates (assets/relatorios/*.lrf).

The forms share blocks (the AR card, a label area, the declaration, the DANFE), so they are
drawn here once in millimetres and written in the template units (1/96 inch). Run it from the
repository root or from anywhere: python3 tools/templates_forms/make_forms.py
"""

import os
from xml.sax.saxutils import escape, quoteattr

UNITS_PER_MM = 96 / 25.4
LETTER = (215.9, 279.4)
OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                       "relatorios")
SYMBOLS = ("premium", "expressa", "standard", "economico")
SYMBOL_FILES = {"premium": "Premium.png", "expressa": "Expressa.png",
                "standard": "Standard.png", "economico": "Economico.png"}

REASONS = ("1 Mudou-se", "2 Endereço insuficiente", "3 Não existe o número", "4 Desconhecido",
           "5 Recusado", "6 Não procurado", "7 Ausente", "8 Falecido", "9 Outros")


def units(mm):
    value = round(mm * UNITS_PER_MM, 1)
    return str(int(value)) if value == int(value) else str(value)


class Template:
    """One template: page attributes and the objects of the master-data band, placed in mm
    relative to an origin that the blocks move around."""

    def __init__(self, width, height, orientation="portrait", margins=(0, 0, 0, 0), columns=1,
                 rows=1, column_gap=0, row_gap=0):
        self.page = dict(width=width, height=height, orientation=orientation, margins=margins,
                         columns=columns, rows=rows, column_gap=column_gap, row_gap=row_gap)
        self.objects = []
        self.ox = 0.0
        self.oy = 0.0

    def origin(self, x, y):
        self.ox, self.oy = x, y
        return self

    def _geometry(self, x, y, w, h):
        return 'x="%s" y="%s" width="%s" height="%s"' % (
            units(self.ox + x), units(self.oy + y), units(w), units(h))

    @staticmethod
    def _name(name):
        return ' name=%s' % quoteattr(name) if name else ""

    def memo(self, name, x, y, w, h, lines, size=8, bold=False, align="left", valign="top",
             wrap=False, fill=None, frame=None, color=None, rotation=0, visible=True,
             frame_width=1, role=None, min_size=0):
        if isinstance(lines, str):
            lines = [lines]
        attrs = ['<memo%s %s size="%s"' % (self._name(name), self._geometry(x, y, w, h), size)]
        if bold:
            attrs.append('bold="true"')
        if align != "left":
            attrs.append('align="%s"' % align)
        if valign != "top":
            attrs.append('valign="%s"' % valign)
        if wrap:
            attrs.append('wordWrap="true"')
        if min_size:
            # A long value is drawn smaller, down to this size, rather than cut.
            attrs.append('minSize="%s"' % min_size)
        if fill:
            attrs.append('fill="%s"' % fill)
        if frame:
            attrs.append('frame="%s"' % frame)
            if frame_width != 1:
                attrs.append('frameWidth="%s"' % frame_width)
        if color:
            attrs.append('color="%s"' % color)
        if rotation:
            attrs.append('rotation="%d"' % rotation)
        if not visible:
            attrs.append('visible="false"')
        if role:
            attrs.append('role="%s"' % role)
        body = "".join("\n        <line>%s</line>" % escape(line) if line else "\n        <line/>"
                       for line in lines)
        self.objects.append(" ".join(attrs) + ">" + body + "\n      </memo>")

    def caption(self, x, y, w, text, size=6, bold=True, h=None, align="left"):
        self.memo("", x, y, w, h or size * 0.5 + 0.6, text, size=size, bold=bold, align=align)

    def picture(self, name, x, y, w, h, file="", frame=None, visible=True, role=None):
        attrs = ['<picture%s %s' % (self._name(name), self._geometry(x, y, w, h))]
        if role:
            attrs.append('role="%s"' % role)
        if file:
            attrs.append('file=%s' % quoteattr(file))
        if frame:
            attrs.append('frame="%s"' % frame)
        if not visible:
            attrs.append('visible="false"')
        self.objects.append(" ".join(attrs) + "/>")

    def barcode(self, name, x, y, w, h, text, kind="Code128", show_text=False, size=8):
        attrs = ['<barcode%s %s type="%s" text=%s' % (self._name(name), self._geometry(x, y, w, h),
                                                      kind, quoteattr(text))]
        if show_text:
            attrs.append('showText="true" size="%s"' % size)
        self.objects.append(" ".join(attrs) + "/>")

    def hline(self, x, y, w, width=1, name=""):
        self.objects.append('<line%s %s lineWidth="%s"/>' % (
            self._name(name), self._geometry(x, y, w, 0), width))

    def vline(self, x, y, h, width=1):
        self.objects.append('<line %s lineWidth="%s"/>' % (self._geometry(x, y, 0, h), width))

    def dashed_vline(self, x, y, h, dash=2.0, gap=1.5):
        position = y
        while position < y + h:
            self.vline(x, position, min(dash, y + h - position))
            position += dash + gap

    def dashed_hline(self, x, y, w, dash=2.0, gap=1.5):
        position = x
        while position < x + w:
            self.hline(position, y, min(dash, x + w - position))
            position += dash + gap

    def rect(self, name, x, y, w, h, fill=None, frame_width=1, role=None):
        """A rectangle: an outline around other objects unless it has a fill, which makes it
        the background of what is printed on it."""
        attrs = ['<rectangle%s %s' % (self._name(name), self._geometry(x, y, w, h))]
        role = role or ("background" if fill else "frame")
        attrs.append('role="%s"' % role)
        if fill:
            attrs.append('fill="%s"' % fill)
        if frame_width != 1:
            attrs.append('frameWidth="%s"' % frame_width)
        self.objects.append(" ".join(attrs) + "/>")

    def write(self, file_name):
        p = self.page
        left, top, right, bottom = p["margins"]
        page = ('<page width="%s" height="%s" orientation="%s" marginLeft="%s" marginTop="%s" '
                'marginRight="%s" marginBottom="%s" columns="%d" rows="%d"' % (
                    p["width"], p["height"], p["orientation"], left, top, right, bottom,
                    p["columns"], p["rows"]))
        if p["column_gap"]:
            page += ' columnGap="%s"' % units(p["column_gap"])
        if p["row_gap"]:
            page += ' rowGap="%s"' % units(p["row_gap"])
        text = ['<?xml version="1.0" encoding="UTF-8"?>', '<report version="1">', "  " + page + ">",
                '    <band type="masterData" height="0">']
        text += ["      " + o for o in self.objects]
        text += ["    </band>", "  </page>", "</report>", ""]
        with open(os.path.join(OUT_DIR, file_name), "w", encoding="utf-8", newline="\n") as out:
            out.write("\n".join(text))


# Sheets ----------------------------------------------------------------------------------------

def letter(rows=1, columns=1, margins=(0, 0, 0, 0), column_gap=0):
    return Template(LETTER[0], LETTER[1], margins=margins, columns=columns, rows=rows,
                    column_gap=column_gap)


def letter4():
    """Letter, 2 x 2 cells of 106.36 x 138.11 mm."""
    return letter(2, 2, (1.59, 1.59, 1.59, 1.59))


def letter6():
    """Letter, 2 x 3 cells of 101.6 x 84.67 mm."""
    return letter(3, 2, (3.97, 12.7, 3.97, 12.7), column_gap=4.76)


def thermal(width=100, height=150, orientation="portrait"):
    return Template(width, height, orientation=orientation)


# AR card ---------------------------------------------------------------------------------------

# The tracking bars of the card: 156 modules of 3 dots at 203 dpi (58.5 mm; 4 dots at 300
# dpi, 9 at 600 dpi: 59.5 mm), 10 mm tall, and the column that holds them with their 10-module
# quiet zones.
AR_CODE_WIDTH = 59.0
AR_CODE_HEIGHT = 10.0
AR_CODE_COLUMN = AR_CODE_WIDTH + 2 * 4.3
# 2 dots a module at 203 dpi (39 mm; 3 at 300 dpi, 6 at 600 dpi: 39.6 mm) with their quiet
# zones.
AR_NARROW_CODE_WIDTH = 39.0
AR_NARROW_CODE_COLUMN = AR_NARROW_CODE_WIDTH + 2 * 2.85
# The delivery attempts ("1ª ___/___/___  ___:___ h") and the reasons need this much.
AR_MIDDLE_MIN = 30.0
# The right column holds the label 2D symbol (21.5 mm) with its 3 mm clear zone.
AR_RIGHT_MIN = 29.0

# The addressee as the common AR's handler writes it; the template prints the same beforehand.
AR_ADDRESSEE = ["[des_nom]", "[des_log] [des_cpl] [des_brr]",
                "[des_cep:cep]  -  [des_cid] - [des_uf]"]


def ar_card(t, w, h, kind="common", addressee="txtDestinatarioAR", date_name="txtData", digits=3,
            return_lines=4):
    """The return-receipt card, w x h mm from the current origin: glue strip on the left, header,
    three columns (addressee/tracking/return address, delivery attempts and reasons, dates and
    stamp) and the receiver's rows. kind: common, digital, electronic or label2d (common with
    the label's 2D symbol). The digital models show the symbol (3 characters) or the Box
    (2 characters) until the handler decides. return_lines: the lines of 6 pt the return address
    has (a long street or city wraps)."""
    t.rect("shpMolduraAR", 0, 0, w, h, frame_width=1.5)
    glue = 9.0
    t.dashed_vline(glue, 0, h)
    t.memo("", 0.5, 0, glue - 1, h, "Cole aqui", size=7, align="center", valign="center",
           rotation=90)
    x0, cw = glue + 1.5, w - glue - 3
    sy = h / 85.0
    head = 9.0 * sy

    narrow = cw < 150
    left_w, mid_w = (cw * 0.44, cw * 0.30) if narrow else (cw * 0.46, cw * 0.31)
    if narrow and kind in ("electronic", "label2d"):
        # The label 2D symbol (21 mm) and its 3 mm clear zone need a wider right column.
        left_w, mid_w = cw * 0.42, cw * 0.28
    # The tracking bars at 3 dots a module with their quiet zones set the left column; the
    # right column (down to its 2D symbol and clear zone) and the delivery attempts give up
    # the width.
    # A card too narrow for that (beside a label) keeps 2 dots a module at 203 dpi.
    right_spare = max(0.0, cw - left_w - mid_w - 2 - AR_RIGHT_MIN)
    code_w = AR_CODE_WIDTH
    for code_w, column, middle_min in ((AR_CODE_WIDTH, AR_CODE_COLUMN, AR_MIDDLE_MIN),
                                       (AR_NARROW_CODE_WIDTH, AR_NARROW_CODE_COLUMN, 27.3)):
        deficit = column - left_w
        if deficit <= 0:
            break
        if mid_w - max(0.0, deficit - right_spare) >= middle_min:
            mid_w -= max(0.0, deficit - right_spare)
            left_w = column
            break
    mid_x = x0 + left_w + 1
    right_x = mid_x + mid_w + 1
    right_w = x0 + cw - right_x

    # Header: title, AR, MP and contract.
    t.rect("", x0, 1.2, 11, head - 2.4, fill="black", frame_width=0)
    t.memo("", x0, 1.2, 11, head - 2.4, "AR", size=13, bold=True, color="white",
           align="center", valign="center")
    t.memo("", x0 + 12.5, 1, left_w - 12.5, 5, "AVISO DE RECEBIMENTO", size=8 if narrow else 11,
           bold=True, min_size=6)
    t.memo("txtServicoAR", x0 + 12.5, 5.3, left_w - 12.5, head - 5.5, "[ser_dsc]", size=7)
    # "MP" (delivery to the addressee in person) fills its box only when the service has it.
    t.caption(mid_x, 1, 10, "MP", size=6)
    t.memo("txtMP", mid_x, 3.8, 8, head - 4.6, "[MP]", size=8, bold=True, align="center",
           valign="center", frame="all")
    t.caption(mid_x + 10, 1, mid_w - 10, "CONTRATO", size=6)
    t.memo("txtContrato", mid_x + 10, 4, mid_w - 10, 4.5, "[ctt_nro]", size=8)
    t.hline(glue, head, w - glue)
    # Under the label 2D symbol a narrow right column needs 2 mm more for the stamp's caption.
    tall_body = kind == "electronic" and right_w < 31
    # The receiver's rows give the body 2 mm of their height for the tracking bars' 10 mm.
    body_top, body_bottom = head, 62.7 * sy
    t.vline(mid_x - 1, body_top, body_bottom - body_top)
    column_top = 0 if kind == "electronic" else body_top
    t.vline(right_x - 1, column_top, body_bottom - column_top)

    # Left column: addressee, tracking code, return address.
    y = body_top + 1
    t.caption(x0, y, left_w, "DESTINATÁRIO")
    lines = AR_ADDRESSEE
    if addressee == "txtDestinatario1":
        lines = ["[des_nom]", "[des_log] [des_cpl] - [des_brr]",
                 "[des_cep:cep] - [des_cid]/[des_uf]"]
    # Name, a care-of line and the street may each wrap: the CEP line must still show above
    # the tracking code, so the block takes what the tracking code and four lines of the
    # return address (a long street or city wraps) leave of the column.
    return_h = 3.6 + return_lines * 2.45 + 0.3
    code_h = 4.4 + AR_CODE_HEIGHT + 1.0
    # A tenth of a millimetre to spare: the two boxes are rounded apart.
    addressee_h = body_bottom - y - 3.2 - code_h - return_h - 0.1
    t.memo(addressee, x0, y + 3.2, left_w - 1, addressee_h, lines, size=6.5, wrap=True,
           min_size=6)
    y += 3.2 + addressee_h + 0.1
    t.memo("txtObjetoAR", x0, y, left_w, 4.2, "[ect_reg:tracking]", size=10, bold=True,
           align="center")
    # A card too narrow for the whole code keeps the quiet zones inside its column.
    code_w = min(code_w, left_w - 5)
    # Centred, 0.4 mm to the left where the glue strip's dashes leave 1.5 mm more zone than the
    # column rule on the right.
    t.barcode("CodBarAR", x0 + (left_w - code_w) / 2 - 0.4, y + 4.4, code_w, AR_CODE_HEIGHT,
              "[ect_reg]")
    y += code_h - 0.4
    t.hline(x0 - 1.5, y, left_w + 1.5)
    t.caption(x0, y + 0.6, left_w, "ENDEREÇO PARA DEVOLUÇÃO DO AR")
    t.memo("txtRemetenteAR", x0, y + 3.6, left_w - 1, body_bottom - y - 3.8,
           ["[rem_nom]", "[rem_log] [rem_nro] [rem_cpl] - [rem_brr]",
            "[rem_cep:cep]  -  [rem_cid] - [rem_uf]"], size=6.5, wrap=True, min_size=6)

    # Middle column: delivery attempts and reasons for return.
    y = body_top + 1
    t.caption(mid_x, y, mid_w, "TENTATIVAS DE ENTREGA")
    for n in range(3):
        blank = "___" if narrow else "____"
        t.memo("", mid_x, y + 3.4 + n * 3.6, mid_w, 3.5,
               "%dª %s/%s/%s  %s:%s h" % ((n + 1,) + (blank,) * 5), size=6.5)
    y += 3.4 + 3 * 3.6 + 0.6
    t.hline(mid_x - 1, y, mid_w + 1)
    t.caption(mid_x, y + 0.7, mid_w, "MOTIVO DE DEVOLUÇÃO")
    step = (body_bottom - y - 4.6) / 9
    for n, reason in enumerate(REASONS):
        ry = y + 4.2 + n * step
        t.rect("", mid_x + 0.3, ry + 0.3, 2.6, 2.6)
        t.memo("", mid_x + 3.4, ry, mid_w - 3.6, 3.3, reason, size=6.5 if mid_w >= 28 else 6)

    # Right column: posting date, posting unit, delivery stamp (or the 2D symbols).
    y = body_top + 1
    if kind == "digital":
        # The AR-digital code (16 x 16 modules) with 2 mm clear around it, the code beside it.
        symbol = 10.0
        sx, top = x0 + cw - symbol - 2, body_top + 2.5
        t.picture("DataMatrix", sx, top, symbol, symbol, visible=digits > 2)
        t.memo("Box", sx, top, symbol, symbol, ["AR", "DIGITAL"], size=6, bold=True,
               align="center", valign="center", frame="all", visible=digits <= 2)
        t.memo("txtSiglaAD", right_x, top, right_w - symbol - 4.5, symbol, "[sigla_AD]",
               size=16 if digits > 2 else 20, bold=True, align="right", valign="center")
        y = top + symbol + 2.5
    elif kind in ("electronic", "label2d"):
        # The label's 2D symbol (module >= 0.35 mm) at the top of the right column, 3 mm
        # clear of the rules and of the text below.
        symbol = min(21.5, right_w - 7.5, (body_bottom - body_top) * 0.55)
        sx, top = right_x - 1 + (right_w + 1 - symbol) / 2, body_top + 3.5
        t.picture("DataMatrix", sx, top, symbol, symbol)
        if kind == "electronic":
            t.memo("Box", sx, top, symbol, symbol, ["AR", "ELETRÔNICO"], size=7,
                   bold=True, align="center", valign="center", frame="all", visible=False)
            t.memo("txtSiglaAD", right_x, 1, right_w - 1, head - 2, "e-AR [sigla_AD]", size=11,
                   bold=True, align="right", valign="center")
        y = top + symbol + 3.5
    t.caption(right_x, y, right_w, "DATA DE POSTAGEM")
    t.memo(date_name, right_x, y + 3, right_w, 4, "[dta_ar]", size=8)
    if date_name == "txtDataAR":
        t.memo("txtData", right_x, y + 3, right_w, 4, "[dta_ar]", size=8)
    y += 7.5
    t.caption(right_x, y, right_w, "UNIDADE DE POSTAGEM")
    if kind in ("digital", "electronic"):
        # Agency (20 characters) and unit: one line of 6 pt is 37 mm.
        unit_h = 3.5 if right_w >= 37.5 else 5.0
        t.memo("AgeStoMcu", right_x, y + 3, right_w, unit_h, "[sto_mcu]", size=6.5, wrap=True,
               min_size=6)
        t.memo("txtAdicionais", right_x, y + 3.2 + unit_h, right_w, 3.5, "[ect_adc]", size=6.5,
               bold=True)
        y += unit_h - 3.5 + (0 if tall_body else 1.0)
    else:
        # A long agency name takes three lines of the narrow column.
        unit_h = 8.5 if narrow else 7.0
        t.memo("txtUnidadePostagem", right_x, y + 3, right_w, unit_h, "[nom_acf]",
               size=6.5 if narrow else 7, wrap=True)
        y += unit_h - 7
    y += 10.5
    # The delivery unit's stamp box is on every card; below a 2D symbol its caption takes one
    # line.
    if y <= body_bottom - 3.2:
        t.hline(right_x - 1, y, right_w + 1.5)
        stamp = (["CARIMBO", "UNIDADE DE ENTREGA"] if y < body_bottom - 8 or right_w < 36
                 else ["CARIMBO UNIDADE DE ENTREGA"])
        t.memo("", right_x, y + 0.6, right_w, min(6, body_bottom - y - 0.8), stamp, size=6,
               bold=True)
    t.hline(glue, body_bottom, w - glue)

    # Content and rubric row.
    # Content and first observation: 130 mm at 6 pt, two lines on the narrower cards.
    row = (7.0 if left_w + mid_w >= 130 else 8.4) * sy
    t.caption(x0, body_bottom + 0.6, left_w + mid_w, "DECLARAÇÃO DE CONTEÚDO")
    t.memo("txtConteudo", x0, body_bottom + 3.2, left_w + mid_w, row - 3.3,
           "[conteudo] [vol_obs1]", size=7, wrap=True, min_size=6)
    t.vline(right_x - 1, body_bottom, row)
    t.memo("", right_x, body_bottom + 0.4, right_w, 6, ["RUBRICA E MATRÍCULA", "DO CARTEIRO"],
           size=6, bold=True)
    t.hline(glue, body_bottom + row, w - glue)

    # Receiver rows share what is left of the card.
    top = body_bottom + row
    row = (h - top) / 2
    split = x0 + cw * 0.62
    for n, (first, second) in enumerate((("ASSINATURA DO RECEBEDOR", "DATA DE ENTREGA"),
                                         ("NOME LEGÍVEL DO RECEBEDOR",
                                          "Nº DOC. DE IDENTIDADE"))):
        ry = top + n * row
        t.caption(x0, ry + 0.6, cw * 0.6, first)
        t.caption(split + 1.5, ry + 0.6, cw * 0.38, second)
        if second == "DATA DE ENTREGA":
            t.memo("", split + 1.5, ry + row - 4, cw * 0.38, 3.5, "____/____/______", size=7)
        t.vline(split, ry, row)
        if n == 0:
            t.hline(glue, ry + row, w - glue)


# Label area ------------------------------------------------------------------------------------

def symbol_box(t, x, y, w, h):
    """Service symbol: one picture per symbol (the handler shows the right one), the generic
    SimboloRemessa picture, the indicia picture and the label acronym."""
    for name in SYMBOLS:
        t.picture(name, x, y, w, h, "../img/" + SYMBOL_FILES[name], visible=False,
                  role="background")
    t.picture("SimboloRemessa", x, y, w, h, role="background")
    t.picture("chancelacontrato", x, y, w, h, visible=False, role="background")
    t.memo("txtEtqSigla", x, y + h - 6, w, 6, "[EtqSigla]", size=14, bold=True, align="right")


def rule(width, size):
    """Underscores that fill width mm at size pt (an underscore is 0.556 em)."""
    return "_" * int(width / (0.556 * size * 25.4 / 72))


def recipient_rows(t, x, y, w, size=7.5):
    caption = size * 25.4 / 72 * 0.6
    t.memo("", x, y, w, 3.5, "Recebedor: " + rule(w - 11 * caption - 1, size), size=size)
    t.memo("", x, y + 3.8, w, 3.5, "Assinatura: " + rule(w * 0.5 - 12 * caption, size) +
           "  Documento: " + rule(w * 0.5 - 13 * caption - 2, size), size=size)


def recipient_line(t, x, y, w, size=6):
    """Receiver, signature and document on one line."""
    caption = size * 25.4 / 72 * 0.6
    free = w - 21 * caption - 2
    t.memo("", x, y, w, 3, "Recebedor: " + rule(free * 0.45, size) + "  Ass.: " +
           rule(free * 0.3, size) + "  Doc.: " + rule(free * 0.25, size), size=size)


def recipient_line_whole(t, x, y, w, size=7):
    """Receiver, signature and document on one line, the captions in full."""
    caption = size * 25.4 / 72 * 0.56
    free = w - 38 * caption - 2
    t.memo("", x, y, w, 3.4, "Recebedor: " + rule(free * 0.4, size) + "  Assinatura: " +
           rule(free * 0.35, size) + "  Documento: " + rule(free * 0.25, size), size=size)


def label_tall(t, w, h, extras_right=False, handler=True):
    """Correios label of the 10x15 family in w x h mm (h about 138). Without a label handler
    (the integrated ARs) nothing loads the label's pictures, so the top row prints the service,
    and the date keeps out of the way of the card's txtData."""
    # Top boxes: logo, 2D symbol, service symbol.
    box = 25.0
    if handler:
        t.picture("UsrLogo", 3, 2, box, box)
        # A 21.5 mm box gives the 40-module symbol 4 dots a module at 203 dpi (21 mm drawn),
        # centred in the 25 mm frame; 3 mm clear to the service row below.
        t.picture("DataMatrix", (w - 21.5) / 2, 3, 21.5, 21.5)
        symbol_box(t, w - box - 3, 2, box, box)
    else:
        t.memo("txtServicoEtq", 3, 2, w - box - 9, box, "[ser_dsc]", size=16, bold=True,
               wrap=True, align="center", valign="center", frame="all")
        t.memo("txtEtqAR", w - box - 3, 2, box, box, ["AR", "[MP]"], size=20, bold=True,
               align="center", valign="center", frame="all")
    t.memo("rfx_idx", w - 29, 0.3, 27, 2.5, "[rfxidx]", size=6, align="right", visible=False)
    # Service row.
    # A 15-digit invoice number (the test prints') needs 25.3 mm at 7 pt: it may shrink.
    t.memo("txtNF", 3, 28, 25, 9, ["NF: [not_num]", "Ped: [nro_pedido]"], size=7, min_size=6)
    # txtNF has the PLP line already; txtPLP stays for the plain models' handler only.
    t.memo("txtPLP", 3, 34, 30, 3, "", size=7, visible=False)
    t.memo("", 28.5, 27.6, w - 57, 3.4, "Contrato: [ctt_nro]", size=8, bold=True, align="center")
    # lblservico prints the service in both branches of the handlers; the italic twin in the
    # same box stays hidden (the handlers never show it), so the name never prints twice.
    # Two lines of a long name down to the tracking number (the handler makes the box taller
    # for the code and name of a record without contract: two lines of 8 pt end there too).
    t.memo("lblservico", 28.5, 31.0, w - 57, 6.5, "[ser_dsc]", size=9, bold=True, align="center",
           wrap=True, min_size=6)
    t.memo("lblServicoItalico", 28.5, 31.0, w - 57, 6.5, "", size=9, align="center",
           wrap=True, visible=False, min_size=6)
    t.memo("txtVolumePeso", w - 28, 28, 25, 7, ["Volume: [vol_pos]/[vol_qtd]"], size=7,
           align="right")
    t.memo("txtData" if handler else "txtDataEtq", w - 28, 34.5, 12, 3, "[dta_ar]", size=6.5,
           align="right")
    t.memo("txtPeso", w - 15.5, 34.5, 12.5, 3, "[vol_pes] g", size=6.5, align="right",
           visible=False)
    # Between the 2D symbol's clear zone and the service symbol.
    t.memo("NroEtq", (w + 21.5) / 2 + 3.2, 24.3, w / 2 - 28 - 3.2 - 10.75, 3,
           "[vol_pos]/[vol_qtd]", size=6, align="right",
           visible=False)
    # Tracking code.
    # Below two lines of the service at 9 pt, which the handlers set for long names.
    t.memo("txtObjeto", 6, 38.3, 80, 4.4, "[ect_reg:tracking]", size=11, bold=True, align="center")
    t.barcode("CodBarObjeto", 6, 42.75, 80, 18, "[ect_reg]")
    # Right of the bars' quiet zone (79.2 mm of bars on a 600 dpi laser, 5.1 mm of zone).
    t.memo("txtAdicionais", 91, 42.75, w - 93, 18, "[ect_adc]", size=11, bold=True, wrap=True,
           min_size=7)
    # Addressee block; the neighbour box sits where TitDest starts and everything below moves.
    # Where the cell has no height to spare the receiver's captions share one line and the
    # address gets the 4 mm.
    if handler:
        recipient_line_whole(t, 3, 61, w - 6)
        top = 64.9
    else:
        recipient_rows(t, 3, 61, w - 6)
        top = 69.0
    t.memo("TitViz", 3, top, w - 6, 4.5, "ENTREGA AUTORIZADA NO VIZINHO", size=9, bold=True,
           frame="all", fill="#e6e6e6", align="center", valign="center", visible=False)
    t.memo("EndViz", 3, top + 4.7, w - 6, 4.5, "[nro_viz]", size=8, visible=False)
    t.hline(0.5, top, w - 1, 1.5, name="DivDest")
    t.memo("TitDest", 3, top + 0.8, 36, 5, "DESTINATÁRIO", size=10, bold=True, color="white",
           fill="black", valign="center")
    t.picture("ImgDest", 40, top + 0.8, 12, 5)
    # Without a label handler nothing moves the block: the observations go beside the CEP bars
    # and the address gets the whole width and up to 8 mm of the height the page has beyond the
    # cell's 138 mm, the sender up to 5 mm (what the longest lines need).
    extra = max(0.0, h - 138) if not handler else 69.0 - top
    address_extra, sender_extra = ((min(8.0, extra), min(5.0, max(0.0, extra - 8.0)))
                                   if not handler else (extra, 0.0))
    address_w = w - 6 if not handler else w - 38
    t.memo("txtDestinatario", 3, top + 6.3, address_w, 14.2 + address_extra,
           ["[des_nom]", "[des_log]", "[des_cpl] [des_brr]"], size=9, wrap=True, min_size=7)
    top += address_extra
    if handler:
        # From the title bar's top, right of the Correios logo: three observations of 80
        # characters need nine lines of 6 pt.
        t.memo("ObsDest", w - 34, top + 0.8 - address_extra, 31, 19.7 + address_extra,
               ["[vol_obs1]", "[vol_obs2]", "[vol_obs3]"], size=7, wrap=True, min_size=6)
    else:
        t.memo("ObsDest", 52, top + 25.8, w - 55, 12.8,
               ["[vol_obs1]", "[vol_obs2]", "[vol_obs3]"], size=7, wrap=True, min_size=6)
    t.memo("CepDest", 3, top + 20.8, 22, 4.5, "[des_cep:cep]", size=10, bold=True)
    t.memo("txtCepDest", 26, top + 20.8, w - 30, 4.5, "[des_cid] - [des_uf]", size=9,
           min_size=6)
    # The CEP bars at their official 40 x 18 mm end 1 mm above the sender.
    t.barcode("BarDest", 6, top + 25.8, 40, 18, "[des_cep:cepDigits]")
    # Below the strip txtCepDest sweeps when the neighbour box shows: NomAcf does not move.
    t.memo("NomAcf", 52, top + 39.3, w - 55, 5.5, "[nom_acf]", size=6, wrap=True)
    # Sender: the closing note shares the title's line.
    top = 114.0 if handler else 114.0 + address_extra
    text_w = w - 44 if extras_right else w - 6
    t.memo("TitRem", 3, top, 22, 4.5, "Remetente:", size=10, bold=True)
    # The closing note beside the title, in two lines where the extras narrow the block.
    t.memo("Fechamento", 25, top + 0.2, text_w - 22, 5.0,
           "Fechamento Autorizado. Pode Ser Aberto Pelos Correios", size=6.5, wrap=True,
           min_size=6, visible=False)
    sender = ["[rem_log] [rem_nro] [rem_cpl] - [rem_brr]", "[rem_cep:cep]  [rem_cid] - [rem_uf]"]
    if extras_right:
        # Beside the extras a long name wraps (two lines of 6 pt) and the street takes three:
        # the sender ends 1.9 mm lower, and the neighbour shift moves it to 141 mm.
        t.memo("txtNomRem", 3, top + 5.2, text_w, 5.0, "[rem_nom]", size=9, wrap=True,
               min_size=6)
        t.memo("txtEndRem", 3, top + 10.2, text_w, 7.4, sender, size=7.5, wrap=True,
               min_size=6)
        return
    t.memo("txtNomRem", 3, top + 5.2, text_w, 4, "[rem_nom]", size=9, min_size=6.5)
    # A long street wraps under itself; the CEP line stays.
    t.memo("txtEndRem", 3, top + 9.2, text_w, 6.5 + sender_extra, sender, size=7.5, wrap=True,
           min_size=6)


NEIGHBOUR_SHIFT = 36 / UNITS_PER_MM


def neighbour_box(t, y, w, size):
    """ENTREGA AUTORIZADA NO VIZINHO: hidden, where the addressee block starts; when it shows
    the block below moves down by NEIGHBOUR_SHIFT."""
    half = NEIGHBOUR_SHIFT / 2
    t.memo("TitViz", 2.5, y + 0.3, w - 5, half - 0.3, "ENTREGA AUTORIZADA NO VIZINHO", size=size,
           bold=True, frame="all", fill="#e6e6e6", align="center", valign="center", visible=False)
    t.memo("EndViz", 2.5, y + half, w - 5, half, "[nro_viz]", size=size, valign="center",
           visible=False)


# A box for the label's 2D symbol (42 modules with its margin) at 3 dots a module at 203 dpi
# (15.75 mm) and 9 at 600 dpi (16 mm): 0.375 mm modules, above the 0.35 mm minimum.
SMALL_SYMBOL = 16.0
# The addressee's lines under the title: four lines of 6-6.5 pt (name, care-of line, street,
# complement and district) across the label.
ADDRESS_NEED = 4 * 2.6
# The addressee whole with one field at its limit: five lines of 6 pt (name, care-of line in
# two, street with complement and district in two).
ADDRESS_WHOLE = 5 * 2.45
# The CEP and the city on a line across the label.
CITY_ROW = 2.8
# Beside the CEP bars: the CEP and city, the sender's name, street and CEP lines.
CEP_BARS_MIN = 3.6 + 2.7 + 2 * 2.5
# Title, address and CEP bars with their gaps.
LOWER_MIN = 4.0 + ADDRESS_NEED + CEP_BARS_MIN + 0.6


def label_short(t, w, h, neighbour=False):
    """Correios label of the 10x10 family in w x h mm, at the official symbol sizes wherever h
    allows: the 2D symbol (21 mm, 3 mm clear) with contract, service and invoice beside it,
    the tracking bars 18 mm tall across the label, then the addressee across the whole width
    and, under it, the CEP bars with the CEP line and the sender beside them. On short areas
    the 2D symbol takes 3 dots a module (18 mm) and the tracking and CEP bars lose height, the
    address never. With neighbour, the neighbour-delivery box is there and the bottom
    NEIGHBOUR_SHIFT mm stay free for the addressee and sender to move into."""
    if neighbour:
        h -= NEIGHBOUR_SHIFT
    if h < 55:
        label_compact(t, w, h, neighbour)
        return
    # A small symbol in an 18 mm box leaves the invoice lines their five lines beside it.
    dm = 21.5 if h - (2 + 21.5 + 3.1) - 18 - 3.6 >= LOWER_MIN else 18.0
    y = label_top(t, w, dm)
    tracking_h = min(18.0, max(10.0, h - y - 0.4 - 3.6 - LOWER_MIN))
    t.barcode("CodBarObjeto", 6, y, 80, tracking_h, "[ect_reg]")
    if w >= 97:
        # Up to eight acronyms, right of the bars' quiet zone (79.2 mm of bars on a 600 dpi
        # laser, 5.1 mm of zone).
        t.memo("txtAdicionais", 91, y, w - 93.5, tracking_h, "[ect_adc]", size=9, bold=True,
               wrap=True, min_size=6)
    y += tracking_h + 0.4
    # The receiver's captions get a line each only where the address keeps its whole height,
    # the CEP and city line and the 18 mm CEP bars under them.
    if h - y - 7.6 >= 4.0 + ADDRESS_WHOLE + CITY_ROW + 18.0 + 0.6:
        recipient_rows(t, 3, y, w - 6, 7)
        y += 7.6
    else:
        recipient_line(t, 3, y, w - 6)
        y += 3.2
    label_lower(t, w, y, h, neighbour)


def label_lower(t, w, y, bottom, neighbour, address_whole=ADDRESS_WHOLE):
    """DESTINATÁRIO across the label from y, then the CEP bars (40 mm, as tall as the address
    leaves them, at most 18 mm) with the CEP, the city and the sender beside them.
    address_whole: the address's height with one field at its limit."""
    if neighbour:
        neighbour_box(t, y, w, 7)
    t.hline(0.5, y, w - 1, 1.2, name="DivDest")
    t.memo("TitDest", 3, y + 0.4, 26, 3.4, "DESTINATÁRIO", size=7, bold=True, color="white",
           fill="black", valign="center")
    t.memo("Fechamento", 31, y + 0.4, w - 33.5, 3.4,
           "Fechamento Autorizado. Pode Ser Aberto Pelos Correios", size=6, valign="center",
           visible=False)
    room = bottom - y - 4.0 - 0.6
    cep_h = min(18.0, max(CEP_BARS_MIN, room - ADDRESS_NEED))
    address_h = room - cep_h
    # Where the address has the room, the CEP and the city (50 characters: 69 mm at 6 pt) take
    # a line of their own across the label and the sender the column beside the bars.
    city_row = address_h >= address_whole + CITY_ROW
    text_h = address_h - CITY_ROW if city_row else address_h
    t.memo("txtDestinatario", 3, y + 4.0, w - 6, text_h,
           ["[des_nom]", "[des_log] [des_cpl] - [des_brr]"], size=7.5, wrap=True, min_size=6)
    bars_y = y + 4.0 + address_h + 0.3
    # The CEP bars 5 mm from the label's edge; the CEP line and the sender beyond their
    # 10-module quiet zone.
    t.barcode("BarDest", 5.5, bars_y, 40, cep_h, "[des_cep:cepDigits]")
    side_x = 5.5 + 40 + 5.2
    side_w = w - 2.5 - side_x
    sender = ["[rem_log] [rem_nro] [rem_cpl] - [rem_brr]", "[rem_cep:cep] [rem_cid]-[rem_uf]"]
    if city_row:
        cep_y = y + 4.0 + text_h
        t.memo("CepDest", 3, cep_y, 12.6, CITY_ROW, "[des_cep:cep]", size=7, bold=True)
        t.memo("txtCepDest", 15.8, cep_y, w - 18.3, CITY_ROW, "[des_cid] - [des_uf]", size=7,
               min_size=6)
        # Name, street and city a line each, wrapping where they are long: six lines of 6 pt.
        t.memo("TitRem", side_x, bars_y, side_w, 2.7, "Remetente:", size=6, bold=True)
        t.memo("txtEndRem", side_x, bars_y + 2.7, side_w, cep_h - 2.7, ["[rem_nom]"] + sender,
               size=6.5, wrap=True, min_size=6)
    else:
        t.memo("CepDest", side_x, bars_y, 16, 3.4, "[des_cep:cep]", size=8, bold=True)
        t.memo("txtCepDest", side_x + 16.3, bars_y, side_w - 16.3, 3.4, "[des_cid] - [des_uf]",
               size=7, min_size=6)
        if side_w >= 40 and cep_h < 3.6 + 2.7 + 3 * 2.5:
            # Short bars: the name follows the caption (a name of 50 characters does not fit).
            t.memo("TitRem", side_x, bars_y + 3.6, side_w, 2.7, "Remetente: [rem_nom]",
                   size=6, bold=True, min_size=6)
            t.memo("txtEndRem", side_x, bars_y + 6.3, side_w, cep_h - 6.3, sender, size=6.5,
                   wrap=True, min_size=6)
        else:
            # The name on lines of its own, wrapped; the caption close under the CEP leaves
            # the sender five lines of 6 pt (a street of 50 characters takes three).
            t.memo("TitRem", side_x, bars_y + 3.1, side_w, 2.5, "Remetente:", size=6, bold=True)
            t.memo("txtEndRem", side_x, bars_y + 5.6, side_w, cep_h - 5.6, ["[rem_nom]"] + sender,
                   size=6.5, wrap=True, min_size=6)
    if not neighbour:
        t.hline(0.5, bars_y + cep_h + 0.3, w - 1, 0.8)


def label_top(t, w, dm=21.5):
    """The 2D symbol (a 21.5 mm box: 40 modules of 4 dots at 203 dpi with their margin; 18 mm
    gives 3 dots, 0.375 mm), the contract, service and invoice lines beside it, the service
    symbol on the right, and the tracking number above where its bars start. Returns where the
    tracking bars start."""
    tracking_top = 2 + dm + 3.1
    t.picture("DataMatrix", 3, 2, dm, dm)
    mid_x = 3 + dm + 3.5
    sym_w, sym_h = 17.0, min(18.5, dm - 1)
    sym_x = w - sym_w - 3
    mid_w = sym_x - 1 - mid_x
    t.picture("Picture1", mid_x, 1.5, 15, 3.5)
    t.memo("", mid_x + 15.5, 1.5, mid_w - 15.5, 3.5, "Contrato: [ctt_nro]", size=7, bold=True,
           min_size=6)
    # Two lines of the longest names; without a contract the handler widens the box down.
    # The handlers write up to three invoice lines (NF, PLP, order): 7.4 mm of 6 pt above the
    # tracking digits; the service name has what is left.
    # A small symbol leaves no row for them under the service name: they take the column's
    # right part, where the name the handlers lengthen for a record without contract does not
    # reach.
    nf_w = 23.0 if dm < 21 else mid_w
    nf_x, nf_y, nf_h = mid_x + mid_w - nf_w, tracking_top - 4.5 - 7.4, 7.4
    if dm < 21:  # five lines (NF, PLP, order, volume, weight) down to the tracking digits
        nf_y, nf_h = 5.3, tracking_top - 4.5 - 5.3
    service_w, service_h = mid_w - (nf_w + 0.5 if dm < 21 else 0), tracking_top - 4.5 - 7.4 - 5.5
    t.memo("lblservico", mid_x, 5.3, service_w, service_h, "[ser_dsc]", size=9, bold=True,
           align="center", wrap=True, min_size=6)
    t.memo("lblServicoItalico", mid_x, 5.3, service_w, service_h, "", size=9, align="center",
           wrap=True, visible=False, min_size=6)
    t.memo("txtNF", nf_x, nf_y, nf_w, nf_h,
           ["NF: [not_num]  Ped: [nro_pedido]", "Volume: [vol_pos]/[vol_qtd]"], size=6.5,
           wrap=True, min_size=6)
    t.memo("txtObjeto", mid_x, tracking_top - 4.3, w - 23 - mid_x, 4.2, "[ect_reg:tracking]",
           size=10, bold=True, align="center")
    symbol_box(t, sym_x, 2.8, sym_w, sym_h)
    row = 2.8 + sym_h + 0.3
    t.memo("txtData", w - 23.5, row, 11, 2.6, "[dta_ar]", size=6, align="right")
    t.memo("txtPeso", w - 12.3, row, 9.3, 2.6, "[vol_pes] g", size=6, align="right",
           visible=False)
    # The reverse-logistics index (20 digits) above the symbol.
    t.memo("rfx_idx", w - 27, 0.3, 24, 2.4, "[rfxidx]", size=6, align="right", visible=False)
    return tracking_top


def label_compact(t, w, h, neighbour=False, top_extra=0.0):
    """The label squeezed beside a document on a small cell (about 50 mm): the 2D symbol with
    everything of the top rows beside it (3 mm clear), then the addressee beside the CEP bars,
    the CEP and city on a line across and the sender. The tracking bars beside the symbol
    cannot have their official size here; top_extra makes them taller at the CEP bars'
    expense."""
    # 3 dots a module at 203 dpi (0.375 mm): the address and the sender get the 5.5 mm.
    dm, sym = SMALL_SYMBOL, 11.3
    # 2.6 mm down: the clear zone stays off the cell above, whose bottom rule is at its edge.
    t.picture("DataMatrix", 2.5, 2.6, dm, dm)
    # The service symbol under the reverse-logistics index, the acronyms under the symbol.
    symbol_box(t, w - sym - 2.5, 2.7, sym, sym)
    t.memo("rfx_idx", w - 28, 0.2, 25.5, 2.4, "[rfxidx]", size=6, align="right", visible=False)
    side_x = 2.5 + dm + 3.5
    bar_w = w - side_x - sym - 6.5
    # Beside the symbol, down to the addressee's rule 3.3 mm under it: the tracking digits, the
    # bars from 5 mm below the cell's edge, contract and service, the receiver's line.
    receiver_y = 2.6 + dm + 3.3 - 3.2 + top_extra
    contract_y = receiver_y - 5.1
    t.memo("txtObjeto", side_x, 1.4, bar_w, 3.6, "[ect_reg:tracking]", size=8.5, bold=True,
           align="center")
    t.barcode("CodBarObjeto", side_x + 1, 5.0, bar_w - 2, contract_y - 0.5 - 5.0, "[ect_reg]")
    t.memo("txtAdicionais", w - sym - 9, max(contract_y, 2.7 + sym + 0.3), sym + 7, 3.2,
           "[ect_adc]", size=7, bold=True, align="right", min_size=6)
    t.memo("", side_x, contract_y, 25, 3, "Contrato: [ctt_nro]", size=6.5, bold=True,
           min_size=6)
    service_w = w - side_x - 25 - sym - 10
    # Two lines for the code and name of a record without contract; the handlers move a short
    # name 1.3 mm down. The receiver's line keeps below both.
    t.memo("lblservico", side_x + 25, contract_y, service_w, 4.9, "[ser_dsc]", size=6.5,
           bold=True, wrap=True, min_size=6)
    t.memo("lblServicoItalico", side_x + 25, contract_y, service_w, 4.9, "", size=6.5,
           wrap=True, visible=False, min_size=6)
    t.memo("txtData", w - sym - 4, receiver_y, sym + 2, 3, "[dta_ar]", size=6, align="right")
    recipient_line(t, side_x, receiver_y, w - side_x - sym - 5)
    # 3 mm clear under the symbol, the rule's width beyond it.
    y = 2.6 + dm + 3.3 + top_extra
    dest_h = h - y - 8.9 - CITY_ROW
    if neighbour:
        neighbour_box(t, y, w, 6.5)
    t.hline(0.5, y, w - 1, 1.2, name="DivDest")
    t.memo("TitDest", 2.5, y + 0.4, 24, 3.4, "DESTINATÁRIO", size=7, bold=True, color="white",
           fill="black", valign="center")
    # The CEP bars (33 mm, 3 dots a module) keep 5 mm from the cell edge and their 10-module
    # zone from the address.
    cep_x = cep_x_of(w)
    t.memo("txtDestinatario", 2.5, y + 4, cep_x - 7.5, dest_h - 4.3,
           ["[des_nom]", "[des_log] [des_cpl] - [des_brr]"], size=6.5, wrap=True, min_size=6)
    t.barcode("BarDest", cep_x, y + 1.2, 33, dest_h - 1.5, "[des_cep:cepDigits]")
    # The CEP and the city (50 characters: 69 mm at 6 pt) on a line across the cell.
    y += dest_h
    t.memo("CepDest", 2.5, y, 14, CITY_ROW, "[des_cep:cep]", size=6.5, bold=True)
    t.memo("txtCepDest", 17, y, w - 19.5, CITY_ROW, "[des_cid] - [des_uf]", size=6.5,
           min_size=6)
    y += CITY_ROW
    if not neighbour:
        t.hline(0.5, y, w - 1, 0.8)
    t.memo("TitRem", 2.5, y + 0.5, 14, 3, "Remetente:", size=6.5, bold=True)
    t.memo("txtEndRem", 16.5, y + 0.5, w - 19, 5.2,
           "[rem_nom] - [rem_log] [rem_nro] [rem_cpl] - [rem_brr] - [rem_cep:cep] "
           "[rem_cid]-[rem_uf]", size=6, wrap=True, min_size=6)
    t.memo("Fechamento", 2.5, y + 5.8, w - 5, 2.6,
           "Fechamento Autorizado. Pode Ser Aberto Pelos Correios", size=6, visible=False)


# The label 2D symbol's box at 4 dots a module at 203 dpi (40 modules and their margin, 21 mm).
LABEL_SYMBOL = 21.5
# The tracking bars beside that symbol: 156 modules of 3 dots at 203 dpi (58.5 mm), 9 at 600
# dpi (59.4 mm); their 10-module quiet zone is 3.75 mm.
NARROW_TRACKING_W = 59.8
NARROW_TRACKING_ZONE = 3.9
# Below those bars: contract and service, acronyms and date, the receiver's line.
BESIDE_ROWS = 0.4 + 11.5
# DESTINATÁRIO with the CEP and city on a line, the 40 x 18 mm CEP bars with the sender
# beside them: what label_lower needs besides the address for its CEP and city row.
LOWER_WHOLE = 4.0 + CITY_ROW + 18.0 + 0.6
# With one field at its limit the address of the sheet labels' handler (name and care-of line
# up to 100 characters) takes five lines of 6 pt.
ADDRESS_WHOLE_FULL = 5 * 2.5 + 0.1
# The thermal label's handler cuts the name and the care-of line to 40 characters: with one
# field at its limit the address takes four lines of 6 pt.
ADDRESS_WHOLE_CUT = 4 * 2.5 + 0.1


def label_tracking_beside(t, w, h, neighbour=False, address_whole=ADDRESS_WHOLE):
    """The label of a page shared with a DANFE, where the tracking bars under the 2D symbol
    would leave the address no room: the 2D symbol at its official size (4 dots a module),
    the tracking bars beside it at 3 dots a module and as tall as the page leaves them (at
    most 18 mm), the contract, service, service symbol and receiver's line under the bars;
    then label_lower with the address whole and the 40 x 18 mm CEP bars."""
    if neighbour:
        h -= NEIGHBOUR_SHIFT
    dm, sym = LABEL_SYMBOL, 11.3
    # (less a hair, so that rounding leaves label_lower its CEP and city row)
    bars_h = min(18.0, h - address_whole - LOWER_WHOLE - 5.0 - BESIDE_ROWS - 0.05)
    assert bars_h >= 8.0, "no room for the tracking bars beside the symbol"
    t.picture("DataMatrix", 2.5, 2.5, dm, dm)
    side_x = 2.5 + dm + 3.5
    bars_x = side_x + NARROW_TRACKING_ZONE
    # The reverse-logistics index (20 digits, 23.7 mm at 6 pt) right of the tracking digits.
    t.memo("txtObjeto", bars_x, 0.6, w - 28 - bars_x, 4.4, "[ect_reg:tracking]", size=11,
           bold=True, align="center")
    t.memo("rfx_idx", w - 27.5, 2.2, 25, 2.6, "[rfxidx]", size=6, align="right",
           visible=False)
    t.barcode("CodBarObjeto", bars_x, 5.0, NARROW_TRACKING_W, bars_h, "[ect_reg]")
    y = 5.0 + bars_h + 0.4
    # The service symbol at the right under the bars; the rows beside it end before it.
    sym_x = w - 2.5 - sym
    symbol_box(t, sym_x, y, sym, sym)
    row_w = sym_x - 1 - side_x
    t.memo("", side_x, y, 25, 3, "Contrato: [ctt_nro]", size=6.5, bold=True, min_size=6)
    # Two lines for the code and name of a record without contract; the handlers move a short
    # name 1.3 mm down.
    service_w = row_w - 25.5
    t.memo("lblservico", side_x + 25.5, y, service_w, 4.9, "[ser_dsc]", size=6.5, bold=True,
           wrap=True, min_size=6)
    t.memo("lblServicoItalico", side_x + 25.5, y, service_w, 4.9, "", size=6.5, wrap=True,
           visible=False, min_size=6)
    # Under the contract: a record without contract gets a service box 13.2 mm tall from the
    # sheet labels' handler, and two lines of 9 pt in it reach down to the receiver's line.
    t.memo("txtAdicionais", side_x, y + 5.1, 25, 3, "[ect_adc]", size=7, bold=True,
           min_size=6)
    # Below the symbol's clear zone the receiver's line starts at the label's left edge.
    receiver_x = 2.5 if y + 8.3 >= 2.5 + dm + 2.9 else side_x
    recipient_line(t, receiver_x, y + 8.3, sym_x - 13.5 - receiver_x)
    t.memo("txtData", sym_x - 12, y + 8.3, 11, 3, "[dta_ar]", size=6, align="right")
    y = max(y + BESIDE_ROWS - 0.4, y + sym + 0.2)
    label_lower(t, w, y, h, neighbour, address_whole)


def cep_x_of(w):
    """Where the compact label's CEP bars start (33 mm, 5.5 mm from the right edge)."""
    return w - 38.5


# Content declaration ---------------------------------------------------------------------------

DECLARATION = (
    "Declaro, não ser pessoa física ou jurídica que realize, com habitualidade ou em volume que "
    "caracterize intuito comercial, operações de circulação de mercadoria, ainda que estas se "
    "iniciem no exterior, ou estar dispensado da emissão de nota fiscal por força da legislação "
    "tributária vigente, responsabilizando-me, nos termos da lei e a quem de direito, por "
    "informações inverídicas (LC 87/1996, art. 4º). Declaro ainda que não estou postando "
    "conteúdo inflamável, explosivo, causador de combustão espontânea, tóxico, corrosivo, gás "
    "ou qualquer outro conteúdo que constitua perigo, conforme o art. 13 da Lei Postal nº "
    "6.538/78.")
WARNING = ("Constitui crime contra a ordem tributária suprimir ou reduzir tributo, ou "
           "contribuição social e qualquer acessório: quando negar ou deixar de fornecer, "
           "quando obrigatório, nota fiscal ou documento equivalente, relativa a venda de "
           "mercadoria ou prestação de serviço, efetivamente realizada, ou fornecê-la em "
           "desacordo com a legislação (Lei 8.137/90, art. 1º, V).")


def title_bar(size, tight=False):
    """Height of a grey title bar: one line of size + 1 pt with a little air (tight: of size
    pt with less air)."""
    if tight:
        return round(size * 25.4 / 72 * 1.15 + 0.3, 1)
    return round((size + 1) * 25.4 / 72 * 1.15 + 0.5, 1)


def bar_caption(t, x, y, w, h, text, size, tight, frame):
    t.memo("", x, y, w, h, text, size=size if tight else size + 1, bold=True, fill="#d9d9d9",
           align="center", valign="center", frame=frame)


def party_box(t, x, y, w, h, title, prefix, size, address_rows=2, tight=False):
    t.rect("", x, y, w, h)
    head = title_bar(size, tight)
    bar_caption(t, x, y, w, head, title, size, tight, "bottom")
    street = "[des_log] [des_cpl]" if prefix == "des" else "[rem_log] [rem_nro] [rem_cpl]"
    rows = (("NOME:", "[%s_nom]" % prefix), ("ENDEREÇO:", street + " - [%s_brr]" % prefix),
            ("CIDADE:", "[%s_cid]" % prefix), ("CPF/CNPJ:", "[%s_doc]" % prefix))
    # The address may take two lines; the other rows one each. The city has the whole width
    # (50 characters); UF and CEP go beside the document number.
    # Three address lines of 6 pt need 7.4 mm: a little more than three rows.
    extra = 0.15 if address_rows == 3 else 0
    step = (h - head - 1 - extra) / (3 + address_rows)
    cy = y + head + 0.5
    label_w = size * 2.6
    name = "txtDecRemetente" if prefix == "rem" else "txtDecDestinatario"
    for n, (caption, value) in enumerate(rows):
        row_h = step * address_rows + extra if caption == "ENDEREÇO:" else step
        t.memo("", x + 1, cy, label_w, row_h, caption, size=size, bold=True,
               valign="top" if caption == "ENDEREÇO:" else "center")
        value_w = w - label_w - 2 if caption != "CPF/CNPJ:" else w * 0.56 - label_w
        t.memo(name + str(n + 1), x + 1 + label_w, cy, value_w, row_h, value, size=size,
               wrap=True, valign="top" if caption == "ENDEREÇO:" else "center", min_size=6)
        if caption == "CPF/CNPJ:":
            cells = ((0.58, 0.06, "UF:", True), (0.64, 0.08, "[%s_uf]" % prefix, False),
                     (0.72, 0.08, "CEP:", True), (0.8, 0.2, "[%s_cep:cep]" % prefix, False))
            for cx, cw, text, bold in cells:
                t.memo("", x + w * cx, cy, w * cw - (1 if cx == 0.8 else 0), row_h, text,
                       size=size, bold=bold, valign="center")
        cy += row_h


def goods_table(t, x, y, w, rows, row_h, name, size, start=1, total_h=None,
                one_total_row=False, shares=(0.08, 0.62, 0.12, 0.18), tight=False,
                list_lines=0):
    """IDENTIFICAÇÃO DOS BENS: one row per item from the disc_* fields, then the totals;
    shares: the widths of the item, content, quantity and value columns.

    With `list_lines` the items are one wrapping text of that many lines instead of rows (see
    goods_list)."""
    head = title_bar(size, tight)
    bar_caption(t, x, y, w, head, "IDENTIFICAÇÃO DOS BENS", size, tight, "all")
    y += head
    if list_lines:
        y = goods_list(t, x, y, w, rows, list_lines, head, size)
    else:
        y = goods_rows(t, x, y, w, rows, row_h, name, size, start, shares, head)
    # The totals sit under the quantity and value columns.
    qty_at = shares[0] + shares[1]
    value_at = qty_at + shares[2]
    row_h = total_h or row_h
    if one_total_row:
        # The total weight shares the totals' row.
        t.rect("", x, y, w * qty_at, row_h)
        t.memo("", x + 1, y, 20, row_h, "PESO TOTAL (kg)", size=size, bold=True,
               valign="center")
        t.memo("txtTotalPeso", x + 21.5, y, w * qty_at - 35, row_h, "[disc_total_peso]",
               size=size, valign="center")
        t.memo("", x + w * qty_at - 12, y, 11.5, row_h, "TOTAIS", size=size, bold=True,
               align="right", valign="center")
        t.memo("txtTotalQntd", x + w * qty_at, y, w * shares[2], row_h, "[disc_total_qntd]",
               size=size, bold=True, align="center", valign="center", frame="all")
        t.memo("txtTotalValor", x + w * value_at, y, w * shares[3], row_h,
               "[disc_total_valor] ", size=size, bold=True, align="right", valign="center",
               frame="all")
        return y + row_h
    t.memo("", x, y, w * qty_at, row_h, "TOTAIS ", size=size, bold=True, align="right",
           valign="center", frame="all")
    t.memo("txtTotalQntd", x + w * qty_at, y, w * shares[2], row_h, "[disc_total_qntd]",
           size=size, bold=True, align="center", valign="center", frame="all")
    t.memo("txtTotalValor", x + w * value_at, y, w * shares[3], row_h, "[disc_total_valor] ",
           size=size, bold=True, align="right", valign="center", frame="all")
    y += row_h
    t.memo("", x, y, w * qty_at, row_h, "PESO TOTAL (kg) ", size=size, bold=True, align="right",
           valign="center", frame="all")
    t.memo("txtTotalPeso", x + w * qty_at, y, w * (1 - qty_at), row_h, "[disc_total_peso]",
           size=size, bold=True, align="center", valign="center", frame="all")
    return y + row_h


def goods_rows(t, x, y, w, rows, row_h, name, size, start, shares, head):
    """The column captions and a row per item, each column its own object; returns the bottom."""
    cols = tuple(zip(("ITEM", "CONTEÚDO", "QUANT.", "VALOR"), shares))
    cx = x
    for caption, share in cols:
        t.memo("", cx, y, w * share, head, caption, size=size, bold=True, align="center",
               valign="center", frame="all")
        cx += w * share
    y += head
    item_size = 8 if name == "txtCtd" else 6
    for n in range(start, start + rows):
        ry = y + (n - start) * row_h
        cx = x
        values = ("%d" % n, "[disc_cont_%d]" % n, "[disc_qntd_%d]" % n, "[disc_valor_%d]" % n)
        names = ("", "%s%02d" % (name, n), "", "")
        for (caption, share), value, object_name in zip(cols, values, names):
            align = "center" if caption in ("ITEM", "QUANT.") else (
                "right" if caption == "VALOR" else "left")
            t.memo(object_name, cx, ry, w * share, row_h, " %s " % value if align != "center"
                   else value, size=item_size if object_name else size, align=align,
                   valign="center", frame="all", wrap=bool(object_name),
                   min_size=6 if object_name else 0)
            cx += w * share
    return y + rows * row_h


def goods_list(t, x, y, w, items, lines, head, size):
    """The items as one wrapping text under one caption line, an item a line ("n   description
    quantity   value"): rows of their own give every item the lines of the longest, here a
    short item takes one line and a long one wraps under itself. The handler drops the lines of
    the items a record leaves empty. Returns the bottom."""
    t.memo("", x, y, w, head, "ITEM  -  CONTEÚDO  -  QUANT.  -  VALOR", size=size, bold=True,
           align="center", valign="center", frame="all")
    y += head
    # One line of 6 pt is 2.5 mm.
    h = lines * 2.5 + 0.1
    t.rect("", x, y, w, h)
    t.memo("txtCttItens", x + 1, y, w - 2, h,
           ["%d   [disc_cont_%d]   [disc_qntd_%d]   [disc_valor_%d]" % (n, n, n, n)
            for n in range(1, items + 1)], size=6, wrap=True)
    return y + h


def boxed_text(t, name, x, y, w, h, title, lines, size, tight=False):
    """A grey title bar over a framed, justified text."""
    head = title_bar(size, tight)
    bar_caption(t, x, y, w, head, title, size, tight, "all")
    t.rect("", x, y + head, w, h)
    t.memo(name, x + 1, y + head + 0.6, w - 2, h - 1, lines, size=size, align="justify",
           wrap=True)
    return y + head + h


def declaration_text(t, x, y, w, size, text_h, sign_h, obs_h, tight=False):
    """DECLARAÇÃO, place and date, signature picture and rule, OBSERVAÇÃO; returns the
    bottom."""
    y = boxed_text(t, "txtDeclaracao", x, y, w, text_h, "DECLARAÇÃO", DECLARATION, size,
                   tight) + 1
    place_w = w * 0.45
    base = y + sign_h
    # The city (up to 50 characters) over the date: one line of 6 pt is 65 mm.
    city_h = 3.8 if place_w > 70 else 5.0
    t.memo("txtCidade", x + 1, base - 4.1 - city_h, place_w, city_h, "[rem_cid],",
           size=size + 1, wrap=True, min_size=6)
    t.memo("txtDia", x + 1, base - 4.1, place_w, 3.8, "[dta_ar]", size=size + 1)
    # Day, month and year come as one date; the month and year objects stay empty.
    t.memo("txtMes", x + 1 + place_w, base - 4.1, 1, 3.8, "", size=size)
    t.memo("txtAno", x + 1 + place_w, base - 4.1, 1, 3.8, "", size=size)
    t.hline(x + 1, base, place_w)
    t.memo("", x + 1, base + 0.3, place_w, 3, "Local e data", size=6, align="center")
    sig_x = x + w * 0.5
    sig_w = w * 0.48
    pic_w, pic_h = min(66.0, sig_w), min(10.6, sign_h - 1)
    t.picture("PicAssinatura", sig_x + (sig_w - pic_w) / 2, base - pic_h, pic_w, pic_h)
    t.hline(sig_x, base, sig_w)
    t.memo("", sig_x, base + 0.3, sig_w, 3, "Assinatura do Declarante/Remetente", size=6,
           align="center")
    y = base + 4
    return boxed_text(t, "txtObsDec", x, y, w, obs_h, "OBSERVAÇÃO",
                      [WARNING, "[vol_obs1] [vol_obs2] [vol_obs3]"], max(6, size - 1), tight)


def declaration_full(t, w, rows, row_h=5.0):
    """The A4/Letter declaration (20 or 25 item rows) in w mm from the current origin."""
    t.memo("", 0, 0, w, 12, "DECLARAÇÃO DE CONTEÚDO", size=22, bold=True, align="center",
           valign="center")
    t.memo("txtObjetoDec", w - 50, 11, 50, 4, "Objeto: [ect_reg:tracking]", size=8, align="right")
    half = (w - 4) / 2
    party_box(t, 0, 15, half, 38, "REMETENTE", "rem", 8)
    party_box(t, half + 4, 15, half, 38, "DESTINATÁRIO", "des", 8)
    y = goods_table(t, 0, 56, w, rows, row_h, "txtCtd", 8)
    # The observation box holds the legal warning and three observations of 80 characters.
    return declaration_text(t, 0, y + 2, w, 8, 19, 14, 16)


def declaration_compact(t, w, h):
    """The five-line declaration of the thermal and four-per-sheet models, w x h mm."""
    # The title and the object share a row and the title bars are one line of 6 pt. The items
    # are one wrapping list as wide as the form (the station prints nothing under 6 pt, so a
    # long description wraps under itself): a description of up to 140 characters takes two
    # lines of it.
    tight = h >= 130
    three_lines = h >= 140  # the thermal page: three address lines, ten lines of items
    if tight:
        t.memo("", 0, 0, w, 4.7, "DECLARAÇÃO DE CONTEÚDO", size=11, bold=True, valign="center")
        t.memo("txtObjetoDec", w - 36, 1.2, 36, 3, "Objeto: [ect_reg:tracking]", size=6,
               align="right")
        top = 5.0
    else:
        t.memo("", 0, 0, w, 6, "DECLARAÇÃO DE CONTEÚDO", size=12, bold=True, align="center",
               valign="center")
        t.memo("txtObjetoDec", 0, 5.5, w, 3, "Objeto: [ect_reg:tracking]", size=6,
               align="center")
        top = 8.5
    # Party rows of 2.5 mm: one line of 6 pt is 2.4 mm.
    # The thermal page has room for a third address line (street, complement and district at
    # their limits).
    address_rows = 3 if h >= 140 else 2
    head = title_bar(6, tight)
    party_h = head + 1 + (3 + address_rows) * (2.5 if address_rows == 2 else 2.45)
    party_h += 0.15 if address_rows == 3 else 0
    party_box(t, 0, top, w, party_h, "REMETENTE", "rem", 6, address_rows, tight)
    party_box(t, 0, top + 1 + party_h, w, party_h, "DESTINATÁRIO", "des", 6, address_rows,
              tight)
    # The thermal page gives the list ten lines, two for each item; under a label it has
    # eight, so that three long items and two short ones fit. The rest goes to the
    # observations.
    row_h, total_h = (5.0, 2.8) if tight else (5.0, 3.4)
    y = goods_table(t, 0, top + 2.5 + 2 * party_h, w, 5, row_h, "txtCtt", 6, total_h=total_h,
                    one_total_row=True, tight=tight, list_lines=10 if three_lines else 8)
    free = h - (y + 1) - 2 * head - 9 - 4 - 1
    # The declaration's legal text is 17-18 mm at 6 pt on these widths; the rest goes to the
    # observation box, which holds the legal warning and three observations.
    text_h = 18.4 if tight and w < 95 else (18.3 if w > 95 else 19.0)
    return declaration_text(t, 0, y + 1, w, 6, text_h, 9, free - text_h, tight)


def extras(t, w):
    """Invoice line and barcode beside the sender (they do not move with the neighbour box)."""
    # "Nº Nota Fiscal: " and a 15-digit number need 38.8 mm at 7 pt: it may shrink.
    t.memo("txtNroNfeObs", w - 40, 114, 37, 3.5, "Observação", size=7, bold=True, min_size=6)
    # TxtObs shows only when the invoice barcode does not: it may take its place.
    t.memo("TxtObs", w - 40, 117.5, 37, 13.5, "[vol_obs1]", size=6.5, wrap=True, min_size=6)
    t.barcode("CodBarDecCont", w - 38, 121, 33, 10, "[not_num]")
    t.memo("CodRast", w - 40, 131.5, 37, 3, "[cod_rast]", size=6, visible=False)


def declaration_under_label(t, w, h):
    """The Letter declaration under a label, 20 rows of 3.5 mm; the parties are beside the label."""
    t.memo("", 0, 0, w, 5.5, "DECLARAÇÃO DE CONTEÚDO", size=13, bold=True, align="center",
           valign="center")
    # Rows of 3.5 mm hold one line: the content column takes what the numbers leave, so a
    # description of 140 characters fits at 6 pt.
    y = goods_table(t, 0, 6, w, 20, 3.5, "txtCtd", 6.5, shares=(0.05, 0.79, 0.07, 0.09))
    free = h - (y + 1) - 2 * title_bar(6) - 9 - 4
    declaration_text(t, 0, y + 1, w, 6, free * 0.55, 9, free * 0.45)


# DANFE -----------------------------------------------------------------------------------------

def danfe(t, w, h, items=0, item_lines=1, title_beside_key=False):
    """Simplified DANFE (label form) in w x h mm: the key barcode top right, key, protocol,
    issuer, invoice, addressee, total and, on the item models, the item list (items rows of
    item_lines lines; items -1: as many as fit)."""
    # Short areas (beside a label) get the compact strip: every line at 6 pt, the least the
    # DANFE allows.
    if h < 60 or (items and h < 110):
        danfe_strip(t, w, h, items, title_beside_key)
        return
    t.rect("", 0.8, 0.8, w - 1.6, h - 1.6, frame_width=1.2)
    t.memo("", 2, 1.5, w - 4, 4.5, "DANFE SIMPLIFICADO - ETIQUETA", size=10, bold=True,
           align="center")
    key_w, key_h = 69.0, 12.0
    y = 7.5
    # The symbol may overrun its box by 2 % when its modules round to whole dots: 5 mm from the
    # edge all the same.
    t.barcode("CodBarChave", w - key_w - 5.8, y, key_w, key_h, "[chave_acesso]")
    y += key_h + 0.6
    t.caption(2.5, y, 25, "CHAVE DE ACESSO", size=6)
    t.memo("txtChaveAcesso", 22, y, w - 24, 3.4, "[chave_acesso:key]", size=7, bold=True,
           align="right")
    y += 3.4
    danfe_protocol(t, w, y, 3.2)
    y += 3.6
    t.hline(1, y, w - 2)
    row = 3.4
    # Issuer.
    t.caption(2.5, y + 0.6, 40, "EMITENTE", size=7)
    t.memo("txtEmitente", 2.5, y + 4, w - 5, row * 3,
           ["[rem_nom]", "CNPJ: [rem_doc]   IE: [rem_ie]   UF: [rem_uf]",
            "[rem_log] [rem_nro] - [rem_cid]"], size=7, wrap=True, min_size=6)
    y += 4.4 + row * 3
    t.hline(1, y, w - 2)
    # Invoice data.
    cols = (("TIPO", "txtTipoNF", "1 - SAÍDA", 0.24), ("SÉRIE", "txtSerieNF", "[not_ser]", 0.16),
            ("NÚMERO", "txtNumeroNF", "[not_num]", 0.26),
            ("EMISSÃO", "txtEmissaoNF", "[data_notafiscal]", 0.34))
    cx = 2.5
    for caption, name, value, share in cols:
        t.caption(cx, y + 0.6, (w - 5) * share, caption, size=6.5)
        t.memo(name, cx, y + 3.9, (w - 5) * share, 3.6, value, size=7.5, bold=True)
        cx += (w - 5) * share
    y += 8.2
    t.hline(1, y, w - 2)
    # Addressee and total.
    t.caption(2.5, y + 0.6, 40, "DESTINATÁRIO", size=7)
    t.memo("txtDanfeDest", 2.5, y + 4, w - 5, row * 3,
           ["[des_nom]", "CPF/CNPJ: [des_doc]   UF: [des_uf]", "[des_cid]"], size=7)
    y += 4.4 + row * 3
    t.memo("txtValorTotal", 2.5, y, w - 5, 4, "VALOR TOTAL DA NOTA: [not_vlr:money]", size=8,
           bold=True, align="right")
    y += 4.4
    t.hline(1, y, w - 2)
    bottom = h - 2
    if items:
        danfe_items(t, w, y, bottom, max(items, 0), item_lines)
    else:
        t.caption(2.5, y + 0.6, 60, "INFORMAÇÕES COMPLEMENTARES", size=6.5)
        t.memo("txtObsNotaFiscal", 2.5, y + 4, w - 5, max(4, bottom - y - 4),
               "[obs_notafiscal]", size=7, wrap=True)


def danfe_protocol(t, w, y, h):
    # The record has no authorisation time of its own: the protocol prints with the invoice's
    # date and time, which SEFAZ stamps within seconds of it.
    t.memo("txtProtocolo", 2.5, y, w - 5, h,
           "PROTOCOLO DE AUTORIZAÇÃO: [protocolo_autorizacao] [data_notafiscal:dateTime]",
           size=6.5 if h >= 3 else 6)


def danfe_strip(t, w, h, items, title_beside_key=False):
    """The DANFE in the least height: 37 mm without items. With items, rows of 2.5 mm and the
    thinner gaps leave the item list 2.5 mm more: nine lines of 6 pt on a 59 mm strip.
    title_beside_key puts the title in the column left of the key bars, where the invoice's
    number and series would repeat the invoice line, and sets the key's digits at 6.5 pt: the
    strip is about 4 mm shorter."""
    row, gap = (2.5, 0.2) if items else (2.6, 0.3)
    if title_beside_key and items:
        gap = 0.1
    key_row, key_size = (2.7, 6.5) if title_beside_key else (3, 7)
    t.rect("", 0.8, 0.8, w - 1.6, h - 1.6, frame_width=1.2)
    key_w, key_h = 69.0, 10.0
    # The column ends before the key bars' quiet zone (10 modules of 0.25 mm).
    column_w = w - key_w - 11.3
    if title_beside_key:
        y = 1.3
        # Three lines of 7 pt bold: "SIMPLIFICADO" is 18.2 mm wide.
        t.memo("", 2.5, y, column_w, key_h, "DANFE SIMPLIFICADO - ETIQUETA", size=7,
               bold=True, wrap=True, valign="center", min_size=6)
    else:
        title_h, title_size = (3.2, 7.5) if items else (3.6, 8)
        t.memo("", 2, 1.2, w - 4, title_h, "DANFE SIMPLIFICADO - ETIQUETA", size=title_size,
               bold=True)
        y = 1.4 + title_h
    t.barcode("CodBarChave", w - key_w - 5.8, y, key_w, key_h, "[chave_acesso]")
    if not title_beside_key:
        # A long invoice number wraps under "Nº" (four lines of 6 pt fill the 10 mm).
        t.memo("txtNFeResumo", 2.5, y, column_w, key_h,
               ["NF-e", "Nº [not_num]", "Série [not_ser]"], size=6, bold=True, wrap=True)
    y += key_h + gap
    t.caption(2.5, y, 21, "CHAVE DE ACESSO", size=6, h=key_row)
    t.memo("txtChaveAcesso", 23.5, y, w - 25.5, key_row, "[chave_acesso:key]", size=key_size,
           bold=True, align="right")
    y += key_row
    danfe_protocol(t, w, y, row)
    y += row + gap
    t.hline(1, y, w - 2)
    t.memo("txtEmitente", 2.5, y + 0.2, w - 5, row * 2,
           ["EMITENTE: [rem_nom] - [rem_uf]", "CNPJ: [rem_doc]   IE: [rem_ie]"], size=6,
           min_size=6)
    y += row * 2 + 0.2
    t.memo("txtDadosNF", 2.5, y, w - 5, row,
           "TIPO: 1 - SAÍDA   SÉRIE: [not_ser]   NÚMERO: [not_num]   EMISSÃO: "
           "[data_notafiscal]", size=6, bold=True)
    y += row + gap
    t.hline(1, y, w - 2)
    t.memo("txtDanfeDest", 2.5, y + 0.2, w - 5, row, "DESTINATÁRIO: [des_nom] - [des_uf]", size=6)
    t.memo("", 2.5, y + 0.2 + row, w - 45, row, "CPF/CNPJ: [des_doc]", size=6)
    t.memo("txtValorTotal", w - 40, y + 0.2 + row, 37.5, row, "VALOR TOTAL: [not_vlr:money]",
           size=6, bold=True, align="right")
    if not items:
        return
    y += row * 2 + 0.3
    t.hline(1, y, w - 2)
    danfe_item_list(t, w, y, h - 1.0, items)


def danfe_item_list(t, w, y, bottom, items):
    """The items of the strip as one text, an item after the other: rows of their own would
    give every item the lines of the longest, and the strip beside a label has room for about
    eight lines of 6 pt. A short item takes one line, a long one wraps under itself; the
    station refuses a record with more items than the list names."""
    t.memo("", 2.5, y + 0.2, w - 5, 2.5, "QTD   DESCRIÇÃO   VALOR", size=6, bold=True)
    y += 2.7
    t.memo("txtItens", 2.5, y, w - 5, bottom - y,
           ["[disc_qntd_%d]   [disc_cont_%d]   [disc_valor_%d]" % (n, n, n)
            for n in range(1, items + 1)], size=6, wrap=True)


def danfe_items(t, w, y, bottom, items, item_lines=1):
    """QTD / DESCRIÇÃO / VALOR rows from the first content items, between y and bottom; rows of
    item_lines lines of 6 pt, and as many of them as fit when items is 0."""
    # A narrow quantity and value leave the description 75 mm: two lines of 6 pt hold the
    # test prints' 119 characters (three, any description of up to 160).
    desc_x, value_w = 8.0, 13.5
    t.memo("", 2.5, y + 0.4, desc_x - 2.5, 2.6, "QTD", size=6, bold=True)
    t.memo("", desc_x, y + 0.4, w - desc_x - value_w - 3, 2.6, "DESCRIÇÃO", size=6, bold=True)
    t.memo("", w - value_w - 2.5, y + 0.4, value_w, 2.6, "VALOR", size=6, bold=True,
           align="right")
    y += 3.2
    # One line of 6 pt is 2.4 mm.
    row = item_lines * 2.45 + (0.15 if item_lines > 1 else 0)
    items = items or int((bottom - y) / row)
    step = min(max(3.1, row), (bottom - y) / items)
    assert step >= row, "no room for %d DANFE items" % items
    for n in range(1, items + 1):
        ry = y + (n - 1) * step
        t.memo("", 2.5, ry, desc_x - 2.5, step, "[disc_qntd_%d]" % n, size=6)
        t.memo("txtItem%02d" % n, desc_x, ry, w - desc_x - value_w - 3, step,
               "[disc_cont_%d]" % n, size=6, wrap=item_lines > 1)
        t.memo("", w - value_w - 2.5, ry, value_w, step, "[disc_valor_%d]" % n, size=6,
               align="right")
    return items


# The templates ---------------------------------------------------------------------------------

def instructions(t, x, y, w, h, lines):
    t.rect("", x, y, w, h)
    t.memo("", x + 2, y + 2, w - 4, h - 4, lines, size=8, wrap=True)


# The integrated ARs: the card 8 mm above the sheet's lower edge, the label over it with the
# height left above the cut line.
INTEGRATED_CARD_Y = 279.4 - 85 - 8
INTEGRATED_LABEL_H = INTEGRATED_CARD_Y - 5 - 3 - 4


def make_ar():
    # Common AR: three cards per Letter sheet.
    t = letter(rows=3)
    ar_card(t.origin(13, 4), 190, 85)
    t.write("AR.lrf")

    t = letter(rows=2)
    ar_card(t.origin(35, 20), 145, 100)
    t.write("ARCompacto.lrf")

    # Both layout codes of this form turn the label and print the card across it (the one of
    # code 47 loads the label 2D symbol).
    t = thermal(100, 150, "landscape")
    ar_card(t.origin(1, 1), 148, 98, "label2d")
    t.write("ARCompacto10x15.lrf")

    for digits in (2, 3):
        t = letter(rows=3)
        ar_card(t.origin(13, 4), 190, 85, "digital", "txtDestinatario1", digits=digits)
        t.write("ARDigital%dDigitos.lrf" % digits)

        t = letter(rows=2)
        ar_card(t.origin(35, 20), 145, 100, "digital", "txtDestinatario1", digits=digits)
        t.write("ARDigitalCompacto%dDigitos.lrf" % digits)

        t = letter()
        label_tall(t.origin(8, 4), 106, INTEGRATED_LABEL_H, handler=False)
        instructions(t.origin(0, 0), 122, 10, 86, 40, [
            "AR DIGITAL", "", "1. Cole a etiqueta no objeto.",
            "2. Destaque o aviso de recebimento pela linha pontilhada e cole-o no objeto.",
            "3. O comprovante digital fica disponível no rastreamento do objeto."])
        t.dashed_hline(5, INTEGRATED_CARD_Y - 5, 206)
        ar_card(t.origin(13, INTEGRATED_CARD_Y), 190, 85, "digital", "txtDestinatario1",
                digits=digits)
        t.write("ARDigitalIntegrado%dDigitos.lrf" % digits)

    t = letter()
    label_tall(t.origin(8, 4), 106, INTEGRATED_LABEL_H, handler=False)
    instructions(t.origin(0, 0), 122, 10, 86, 34, [
        "AVISO DE RECEBIMENTO", "", "1. Cole a etiqueta no objeto.",
        "2. Destaque o aviso de recebimento pela linha pontilhada e cole-o no objeto."])
    t.dashed_hline(5, INTEGRATED_CARD_Y - 5, 206)
    ar_card(t.origin(13, INTEGRATED_CARD_Y), 190, 85, date_name="txtDataAR")
    t.write("ARIntegrado.lrf")

    t = letter(rows=3)
    ar_card(t.origin(13, 4), 190, 85, "electronic", "txtDestinatario1")
    t.write("ARe3xFolha.lrf")

    # Integrated electronic AR: a small label for the object beside the card.
    # The label's tracking bars (78 mm) and their quiet zones take 88 mm of the band.
    t = letter(rows=3)
    # The CEP bars end 5 mm above the band's lower edge; the label starts 2 mm below its top
    # edge, so the address has the room for the CEP and city on a line of their own.
    label_short(t.origin(4, 2), 88, 86)
    t.origin(0, 0).dashed_vline(95, 2, 89)
    # Beside the label the card's return address has 44 mm: a street of 50 characters takes
    # three lines of it, so the card is 3 mm taller than the others and gives it five.
    ar_card(t.origin(97, 3), 115, 88, "electronic", "txtDestinatario1", return_lines=5)
    t.write("ARe3xFolhaIntegrado.lrf")

    t = thermal(100, 150, "landscape")
    ar_card(t.origin(1, 1), 148, 98, "electronic", "txtDestinatario1")
    t.write("AREletronico10x15.lrf")


def make_declarations():
    t = letter(margins=(10, 10, 10, 10))
    declaration_full(t, 195.9, 20, 5.2)
    t.write("DeclaracaoConteudo_v2.lrf")

    t = letter(margins=(10, 8, 10, 6))
    # Rows of 5 mm hold two lines of 6 pt: a description of up to 140 characters.
    declaration_full(t, 195.9, 25, 5.0)
    t.write("DeclaracaoConteudo15.lrf")

    t = thermal(100, 150)
    declaration_compact(t.origin(3, 2), 94, 146)
    t.write("DeclaracaoConteudoZebra.lrf")

    # Four per sheet: a label quadrant over its declaration quadrant, two records a sheet.
    t = letter(rows=1, columns=2, margins=(1.59, 1.59, 1.59, 1.59))
    label_tall(t.origin(0, 0), 106.36, 138, extras_right=True)
    extras(t.origin(0, 0), 106.36)
    # The neighbour shift moves the sender down to 141 mm.
    t.dashed_hline(2, 141.4, 102)
    declaration_compact(t.origin(5, 143.0), 96.36, 134)
    t.write("DeclaracaoConteudoIntegrado4Folha.lrf")

    # Mercado Envios: the label at the top left, the buyer and the parties beside it, the
    # declaration below.
    t = letter(margins=(5, 4, 5, 4))
    label_tall(t.origin(0, 0), 106, 138, extras_right=True)
    extras(t.origin(0, 0), 106)
    t.rect("", 110, 2, 95.9, 40)
    t.memo("", 112, 3, 92, 5, "MERCADO ENVIOS", size=12, bold=True)
    t.memo("mlivre_des_nick_email", 112, 9, 92, 4, "Comprador: [mlivre_des_nick_email]",
           size=8, visible=False)
    t.memo("mlivre_sku", 112, 13.5, 92, 4, "SKU: [mlivre_sku]", size=8, visible=False)
    t.memo("mlivre_quantidade", 112, 18, 92, 4, "Quantidade: [mlivre_quantidade]", size=8,
           visible=False)
    t.memo("mlivre_conteudo", 112, 22.5, 92, 18, "[mlivre_conteudo]", size=8, wrap=True)
    party_box(t, 110, 45, 95.9, 44, "REMETENTE", "rem", 8)
    party_box(t, 110, 92, 95.9, 44, "DESTINATÁRIO", "des", 8)
    # The neighbour shift moves the sender down to 141 mm.
    t.dashed_hline(0, 141.4, 205.9)
    declaration_under_label(t.origin(0, 143.2), 205.9, 128.2)
    t.write("DeclaracaoConteudoIntegradoMercadoLivre.lrf")


def make_danfes():
    t = thermal(100, 100)
    danfe(t.origin(0, 0), 100, 100)
    t.write("MiniDanfe10x10.lrf")

    t = thermal(100, 150)
    danfe(t.origin(0, 0), 100, 150)
    t.write("MiniDanfe10x15.lrf")

    t = thermal(100, 150)
    # Three-line rows: an item's description prints whole (nine items fit).
    danfe(t.origin(0, 0), 100, 150, items=-1, item_lines=3)
    t.write("MiniDanfeItens10x15.lrf")

    t = letter4()
    danfe(t.origin(1.5, 1.5), 103.36, 135.1)
    t.write("MiniDanfe4xFolha.lrf")

    t = letter4()
    danfe(t.origin(1.5, 1.5), 103.36, 135.1, items=-1, item_lines=3)
    t.write("MiniDanfeItens4xFolha.lrf")

    t = letter6()
    danfe(t.origin(1, 1), 99.6, 82.6)
    t.write("MiniDanfe6xFolha.lrf")

    # Integrated: the label over a DANFE strip (37 mm, 40 mm plus 2.5 mm an item; 32.6 mm with
    # the title beside the key bars). On the 10x10 that strip leaves the label the room for the
    # address whole and the CEP bars at 40 x 18 mm.
    t = thermal(100, 100)
    label_tracking_beside(t.origin(0, 0), 100, 67.4, address_whole=ADDRESS_WHOLE_CUT)
    danfe(t.origin(0, 67.4), 100, 32.6, title_beside_key=True)
    t.write("MiniDanfeIntegrado10x10.lrf")

    t = thermal(100, 150)
    label_short(t.origin(0, 0), 100, 110, neighbour=True)
    danfe(t.origin(0, 110), 100, 40)
    t.write("MiniDanfeIntegrado10x15.lrf")

    # The DANFE's title beside the key bars leaves the label the room for the address whole
    # and the CEP and city on a line.
    t = thermal(100, 150)
    label_short(t.origin(0, 0), 100, 95.7, neighbour=True)
    danfe(t.origin(0, 95.7), 100, 54.3, items=8, title_beside_key=True)
    t.write("MiniDanfeIntegradoItens10x15.lrf")

    t = letter4()
    # The DANFE strip in its least height (37 mm) leaves the label the room for the CEP and
    # city on a line of their own.
    label_short(t.origin(3, 1.5), 100.36, 97.6, neighbour=True)
    danfe(t.origin(2, 99.6), 102.36, 37)
    t.write("MiniDanfeIntegrado4xFolha.lrf")

    # The tracking bars beside the 2D symbol leave the address, the CEP bars and eight items
    # (nine lines: one long item wraps) their room under the neighbour box's.
    t = letter4()
    label_tracking_beside(t.origin(3, 1.5), 100.36, 81.7, neighbour=True,
                          address_whole=ADDRESS_WHOLE_FULL)
    danfe(t.origin(2, 83.5), 102.36, 54.0, items=8, title_beside_key=True)
    t.write("MiniDanfeIntegradoItens4xFolha.lrf")

    # The address keeps five lines beside the CEP bars; the tracking bars get what is left.
    t = letter6()
    label_compact(t.origin(0, 0), 101.6, 52.0, top_extra=1.7)
    danfe(t.origin(0, 52.0), 101.6, 32.6, title_beside_key=True)
    t.write("MiniDanfeIntegrado6xFolha.lrf")


if __name__ == "__main__":
    os.makedirs(OUT_DIR, exist_ok=True)
    make_ar()
    make_declarations()
    make_danfes()
