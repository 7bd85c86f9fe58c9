#!/usr/bin/env python3
"""Writes the label templates of assets/relatorios from shared pieces.

Every Correios label family is drawn from the same blocks (top boxes, service row, tracking
code, receiver lines, addressee, sender, extras), so a change to a block reaches the 10x15,
10x10, 4-up and 6-up models alike. Run it from anywhere; it rewrites the files it owns:

    python3 tools/templates/make_labels.py

    python3 tools/templates/make_labels.py /some/folder   (writes there instead)

Measures are in millimetres from the top-left corner of the label (or of its cell on a sheet).
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree (tests run this script)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lrf import Page, barcode, hline, memo, picture, rect, vline  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "relatorios")
BLACK = "#000000"
WHITE = "#FFFFFF"
FECHAMENTO = "Fechamento Autorizado. Pode Ser Aberto Pelos Correios"
# Where the reverse-logistics index starts on the 10x10 and 6-up labels; the tracking digits
# stand left of it.
RFX_X = 73
# The addressee asks the documents' 9-11 pt and shrinks to no less than this for long lines.
ADDRESSEE_MIN_PT = 8
# The sender's street, district, CEP and city as one text, wrapped where it must: a
# 50-character district or city then needs no line of its own.
SENDER_RUN_ON = "[rem_log], [rem_nro] [rem_cpl] - [rem_brr] - [rem_cep:cep]  [rem_cid] - [rem_uf]"
SYMBOLS = [("premium", "Premium.png"), ("expressa", "Expressa.png"),
           ("standard", "Standard.png"), ("economico", "Economico.png")]

# Sheets: (width, height, columns, rows, margins l/t/r/b, gap between columns).
LETTER_4UP = (215.9, 279.4, 2, 2, (1.59, 1.59, 1.59, 1.59), 0)
LETTER_6UP = (215.9, 279.4, 2, 3, (3.97, 12.7, 3.97, 12.7), 4.76)
CELL_4UP = 106.36


class Geometry:
    """Where the blocks of a label sit; one instance per label size."""

    def __init__(self, **values):
        self.__dict__.update(values)


# 10x15 label (100 x 150 mm); the neighbour shift (9.5 mm) lands in the spare band 131-140.
G_10X15 = Geometry(ox=0, top=2, box=25, svc=27.2, trk=37.8, bar=42.3, barh=18, rcv=60.5, dst=69,
                   dsth=46, rem=116, remh=15, ext=140.7, compact_sender=False)
# 4-up cell (106.36 x 138.11 mm): the same blocks, boxes 22 mm, the sender in 12 mm, so that a
# neighbour shift still ends inside the cell.
# The service name may drop 1.3 mm for short names: the tracking code starts below that.
G_4UP = Geometry(ox=3.18, top=3.5, box=22, svc=25.7, trk=36.3, bar=40.8, barh=18, rcv=59, dst=67,
                 dsth=43.4, rem=110.9, remh=12, ext=132.6, compact_sender=True)
# The 4-up label sheets: the sender's street wraps into a third line of 6 pt; the CEP and the
# city take a line across the addressee block (`cep_across`). The receiver rows are closer and
# the agent's line ends 3 mm above the next cell's 2D symbol: the addressee block gets that
# height. The CEP bars stand 1.7 mm off the block's foot (`obs_lift`): the observations beside
# them get eight lines of 6 pt (an 80-character note, the other two, the agency and the date)
# and the address keeps five lines of 8 pt.
# The shipper's own code prints as small text left of the tracking digits (`shipper_text`).
G_4UP_SHEET = Geometry(**dict(G_4UP.__dict__, sender_wraps=True, cep_across=True,
                              shipper_text=True,
                              receiver_pitch=3.7, rcv=58.8, dst=66.1, dsth=45.9, rem=112.05,
                              ext=133.5, obs_lift=1.7))
# The marketplace lines (two lines at the foot) end 5 mm above the sheet's edge, where every
# printer still prints on the lower cells. The room comes from the sender: the closing line
# moves into the addressee's title row (`closing_in_title`) and the sender's address runs on in
# two lines across the cell. The CEP line is 3 mm (`cep_line`), and the address keeps five lines
# of 8 pt over it.
G_4UP_MERCADO = Geometry(**dict(G_4UP_SHEET.__dict__, closing_in_title=True, obs_lift=1.5,
                                obs_gap=0.1, cep_line=3.0, dsth=44.65, rem=110.8, ext=129.7,
                                mercado_line=2.5))
# 10x10 label and 6-up cell follow the smaller Correios layout. The 10x10 lays the address
# across the label (see lower_10x10_across), so G_10X10 only places the blocks above it.
# The receiver's captions share one line, as on the 6-up cells, so that the address keeps five
# lines of 8 pt: a 50-character district beside a long attention line prints whole.
G_10X10 = Geometry(ox=0, top=1.5, dm=21.5, trk=21.4, bar=25.9, barh=18, rcv=44.3, dst=47.9,
                   text_x=28, tracking_size=11, address_across=True)
# 10x15 with its declaration: a 10x10 label with shorter bars over the top 88 mm (the neighbour
# shift included), the declaration below. The 2D symbol keeps the 10x10's 21.5 mm (4 dots a
# module at 203 dpi, 6 at 300 dpi); the receiver's line starts right under the tracking bars.
# The CEP bars (`cep_barh`) are as tall as the sender's six lines beside them; the goods list
# has `item_lines` lines of 6 pt.
G_INTEGRATED = Geometry(ox=0, top=1.5, dm=21.5, trk=21.4, bar=25.9, barh=14,
                        cep_barh=15, item_lines=6)
# Letters on the 6-up sheet: no 2D symbol, so the top row (logo, service) is 16.5 mm; the reduced
# indicia reaches down to the tracking bars beside the tracking digits.
# The 6-up cells end the sender 0.05 mm inside the cell and give the addressee the rest: its
# whole address beside the CEP bars, the CEP and the city under them, and the sender's address
# runs on in three lines.
# The receiver rows are 3.9 mm apart there, and the letters' tracking digits (10 pt) take
# 4.1 mm: the address keeps eight lines of 8 pt.
G_6UP_CARTA = Geometry(ox=0.8, top=1.3, dm=16.5, trk=17.8, bar=21.9, barh=18, rcv=40,
                       receiver_pitch=3.9, dst=47.35, dsth=26.65, rem=74,
                       text_x=26, tracking_size=10)
# The 6-up cells with a 2D symbol: it starts 1.3 mm from the top and the symbol box is the
# Correios 17 x 20 mm, so that the reverse-logistics index and the tracking digits end above bars
# 3 mm under the symbol. The sender (its address run on in three lines) ends 3 mm above the next
# cell's symbol. The receiver's captions share one line and the CEP bars start under it; a
# 50-character city gets its three lines of 6 pt under them. The addressee beside the bars needs
# 29.6 mm for a 50-character name (three lines of the 8 pt minimum) over a street and district at
# theirs: the tracking bars give up the height the cell does not have (13.3 mm, 4 dots a module).
G_6UP = Geometry(ox=0.8, top=1.3, dm=21.5, symbol_h=20, trk=21.3, bar=25.8, barh=13.3, rcv=39.2,
                 dst=42.7, dsth=30.0, rem=72.7, text_x=28, tracking_size=10)
# The 6-up cells with the customer's logo in the 2D place: the bars start under the logo (the
# tracking digits take 4.1 mm beside it), and the sender (its address run on in three lines)
# ends at the cell's foot. The receiver's captions share one line and the CEP bars start under
# it, as on G_6UP; the tracking bars are 15.9 mm, so that the address keeps the nine lines of
# 8 pt a 50-character name and district beside a long attention line need.
G_6UP_LOGO = Geometry(ox=0.8, top=1.3, dm=21.5, symbol_h=20, trk=20.4, bar=24.5, barh=15.9,
                      rcv=40.5, dst=44.0, dsth=30.0, rem=74, text_x=28, tracking_size=10)


# ---------------------------------------------------------------------------------------------
# Blocks shared by the Correios labels
# ---------------------------------------------------------------------------------------------

# Inside of the indicia pictures (tools/pictures/make_pictures.cpp) as fractions of the square
# picture: the ellipse is the narrowest of the three shapes (semi-axes below), and the service
# name with its rule ends above 37 % of the height in all of them.
INDICIA_A, INDICIA_B, INDICIA_TEXT_TOP = 0.458, 0.362, 0.372
CONTRACT_EM = 9.8       # "9912000001/2016-SP" in bold, in em
CONTRACT_HEAD_EM = 5.9  # "9912000001/", when the year and DR go to a second line
CLIENT_EM = 5           # a short client name; longer ones shrink to 6 pt
EM_MM = 0.3528          # one em of one point, in mm


def indicia_width(s, y0, y1):
    """Width of the ellipse's inside over the lines from y0 to y1 (mm from the picture's top)."""
    worst = max(abs(y0 - s / 2), abs(y1 - s / 2))
    b = INDICIA_B * s
    if worst >= b:
        return 0
    return 2 * INDICIA_A * s * (1 - (worst / b) ** 2) ** 0.5


def indicia_sizes(s, drop):
    """The largest contract and client sizes (up to the documents' 7 and 9 pt, at least 6) and
    contract lines that the shape holds below its service name; `drop` is the room the contract
    line needs below it for the handlers' shift."""
    options = [(c, n, lines) for c in (7, 6.5, 6) for n in (9, 8, 7, 6.5, 6) for lines in (1, 2)]
    options.sort(key=lambda o: (-(o[0] >= 7) - (o[1] >= 9), -o[1], -o[0], o[2]))
    for c, n, lines in options:
        top = INDICIA_TEXT_TOP * s
        contract_h = lines * line_mm(c)
        em = CONTRACT_EM if lines == 1 else CONTRACT_HEAD_EM
        if indicia_width(s, top, top + contract_h + drop) < em * c * EM_MM:
            continue
        client_top = top + contract_h + drop
        if indicia_width(s, client_top, client_top + line_mm(n)) >= CLIENT_EM * n * EM_MM:
            return c, n, lines
    return 6, 6, 2


def indicia_texts(sx, sy, s, contract_name, drop=0, visible=None):
    """The contract ("contract/year-DR") and the client's name inside an indicia picture of side
    s drawn at (sx, sy), below the service name and clear of the outline of every shape."""
    c, n, lines = indicia_sizes(s, drop)
    top = sy + INDICIA_TEXT_TOP * s
    contract_h = lines * line_mm(c)
    contract = (["[ctt_nro]/[AnoContrato]-[ctt_der]"] if lines == 1 else
                ["[ctt_nro]/", "[AnoContrato]-[ctt_der]"])
    contract_w = indicia_width(s, top - sy, top - sy + contract_h + drop)
    client_y = top + contract_h + drop
    client_w = indicia_width(s, client_y - sy, client_y - sy + line_mm(n))
    return [memo(contract_name, sx + (s - contract_w) / 2, top, contract_w, contract_h, contract,
                 size=c, bold=True, align="center", visible=visible),
            memo("nomechancela", sx + (s - client_w) / 2, client_y, client_w, line_mm(n),
                 "[nomechancela]", size=n, bold=True, align="center", min_size=6,
                 visible=visible)]


def symbol_stack(x, y, w, h):
    """Service symbol box: the record's symbol, the four stacked symbols (one shown by the
    handler) and the contract indicia text over a letter's indicia picture."""
    # The record's symbol and the four stacked alternatives share one place (the handlers show
    # the same picture in at most two of them); the indicia texts print over the indicia.
    out = [picture("SimboloRemessa", x, y, w, h, role="background")]
    for name, file in SYMBOLS:
        out.append(picture(name, x, y, w, h, file=f"../img/{file}", visible=False,
                           role="background"))
    s = min(w, h)
    # Hidden until the handlers find an indicia picture in the box.
    return out + indicia_texts(x + (w - s) / 2, y + (h - s) / 2, s, "chancelacontrato",
                               visible=False)


def indicia(x, y, w, h, drop=0):
    """Indicia box of the letters: the indicia picture and the texts printed over it. `drop`:
    the handler of the 10x15 and 4-up letters moves the contract line 6 units down for the
    letters' service family."""
    s = min(w, h)
    return ([picture("SimboloRemessa", x, y, w, h, role="background")] +
            indicia_texts(x + (w - s) / 2, y + (h - s) / 2, s, "lblcontrato", drop))


def top_boxes(g, carta=False):
    """Sender logo, label DataMatrix, acronym and the symbol (or indicia) box, y top..top+box."""
    ox, y, b = g.ox, g.top, g.box
    dm_x = ox + 50 - b / 2
    # The reverse-logistics index reads up the gap between the logo and the 2D symbol.
    index_h = max(b, 24)  # 20 digits at 6 pt
    out = [picture("UsrLogo", ox + 2, y, b, b),
           memo("rfx_idx", ox + 2 + b + 0.3, y + b - index_h, 2.8, index_h, "[rfxidx]", size=6,
                align="center", rotation=90)]
    if carta:
        # No 2D symbol on the letters: the acronym takes the centre.
        out.append(memo("txtEtqSigla", dm_x, y + 4, b, 14, "[EtqSigla]", size=28, bold=True,
                        align="center", valign="center"))
        out += indicia(ox + 98 - 35, y, 35, b, drop=6 / 3.78)
    else:
        # The symbol (21 mm, no margin of its own) keeps 3 mm clear to the service row below
        # and to the acronym beside it.
        # 21.5 mm gives the 40-module symbol (with its one-module margin) 4 dots a module at
        # 203 dpi and 12 at 600 dpi: 21 mm drawn.
        side = 21.5
        out.append(picture("DataMatrix", ox + 50 - side / 2, g.svc - 3.2 - side, side, side))
        sigla_x = ox + 50 + side / 2 + 3.2
        out.append(memo("txtEtqSigla", sigla_x, y + 7, ox + 98 - b - 0.3 - sigla_x, 10,
                        "[EtqSigla]", size=14, bold=True, align="center", valign="center"))
        out += symbol_stack(ox + 98 - b, y, b, b)
    return out


def service_row(g, model):
    """Invoice/order lines, contract and service name, volume, weight, date, label number.

    The service name gets two lines of 9 pt across the middle 52 mm: without a contract the
    handlers write the service code before the name ("20014 - Impresso Urgente Registrado"),
    and the tracking code starts below that."""
    ox, y = g.ox, g.svc
    side = 21
    # The invoice lines take 2.5 mm of the middle: a 15-digit invoice number fits at 6 pt.
    nf_w = side + 2.5
    mid_x, mid_w = ox + 2 + nf_w + 0.5, 96 - side - nf_w - 1
    out = [memo("txtNF", ox + 2, y, nf_w, g.trk - y, ["NF: [not_num]", "Ped: [nro_pedido]"],
                size=7, min_size=6),
           memo("txtContrato", mid_x, y, mid_w, 3.3, "Contrato: [ctt_nro]", size=8, bold=True,
                align="center")]
    service = "lblServicoItalico" if model == "m2" else "lblservico"
    service_y, service_h = y + 3.3, g.trk - y - 3.3
    out.append(memo(service, mid_x, service_y, mid_w, service_h, "[ser_dsc]", size=9, bold=True,
                    italic=(model == "m2") or None, align="center", wrap=True))
    if model == "m2":
        # Model 2 prints the service in italics; without a contract the handlers empty the
        # italic name and show lblservico with the service code instead.
        out.append(memo("lblservico", mid_x, service_y, mid_w, service_h, "[ser_dsc]", size=9,
                        bold=True, align="center", wrap=True, visible=False))
    right_x = ox + 98 - side
    if model == "plain":
        out += [memo("txtVolume", right_x, y, side, 3.3, "Volume: [vol_pos]/[vol_qtd]", size=7,
                     align="right"),
                memo("txtPeso", right_x, y + 3.3, side, 3.3, "Peso (g): [vol_pes]", size=7,
                     align="right")]
    else:
        out.append(memo("txtVolumePeso", right_x, y, side, 6.6,
                        ["Volume: [vol_pos]/[vol_qtd]", "Peso (g): [vol_pes]"], size=7,
                        align="right"))
    # The label number sits right of the tracking code's digits.
    out += [memo("txtData", right_x, y + 6.7, side, 3.3, "[dta_ar]", size=7, align="right"),
            memo("NroEtq", ox + 86, g.trk, 12, 3.3, "[NroEtq]", size=7, bold=True,
                 align="right")]
    return out


def tracking(ox, y_text, y_bar, bar_h, text_size=11, acronym_size=10, text_x=5, text_right=85):
    """Tracking code in 11 pt bold (10 on the 6-up cells), its Code128 (78 mm: 4 dots a module
    at 203 dpi) and the additional-service acronyms beyond its quiet zone. On the small labels
    the text sits right of the 2D symbol, whose lower edge it shares."""
    return [
        memo("txtObjeto", ox + text_x, y_text, text_right - text_x, y_bar - y_text,
             "[ect_reg:tracking]",
             size=text_size, bold=True, align="center", valign="bottom"),
        barcode("BarObjeto", ox + 5, y_bar, 78, bar_h, "[ect_reg]"),
        memo("txtServAdicionais", ox + 89.2, y_bar, 8.8, bar_h, "[ect_adc]", size=acronym_size,
             bold=True, wrap=True, min_size=7 if bar_h < 18 else None),
    ]


def tracking_rows(g):
    """The tracking code; on the 4-up sheets, whose cells have no room for the bars of the
    shipper's own code, that code prints as text left of the tracking digits, which keep
    their place over the middle of the bars."""
    if not getattr(g, "shipper_text", False):
        return tracking(g.ox, g.trk, g.bar, g.barh)
    return tracking(g.ox, g.trk, g.bar, g.barh, text_x=24, text_right=66) + [
        memo("CodRast", g.ox + 2, g.trk, 21.5, g.bar - g.trk, "[cod_rast]", size=6.5,
             min_size=6, wrap=True, valign="bottom")]


def receiver(ox, y, size=9, pitch=4.2):
    """Receiver, signature and document lines, `pitch` apart."""
    return [
        memo("lblRecebedor", ox + 2, y, 19, 3.6, "Recebedor:", size=size),
        hline(ox + 20, y + 3.4, 78),
        memo("lblAssinatura", ox + 2, y + pitch, 19, 3.6, "Assinatura:", size=size),
        hline(ox + 20, y + pitch + 3.4, 40),
        memo("lblDocumento", ox + 61, y + pitch, 19, 3.6, "Documento:", size=size),
        hline(ox + 79, y + pitch + 3.4, 19),
    ]


def addressee_lines():
    return ["[des_nom]", "[des_log]", "[des_cpl] - [des_brr]"]


def neighbour(ox, y, w):
    """Neighbour delivery marks, hidden until the handler shows them (9.5 mm high)."""
    return [
        memo("TitViz", ox + 2, y, w, 4.2, "ENTREGA AUTORIZADA NO VIZINHO", size=9, bold=True,
             align="center", valign="center", fill=BLACK, color=WHITE, visible=False),
        memo("EndViz", ox + 2, y + 4.4, w, 4.6, "Vizinho: [nro_viz]", size=9, align="center",
             valign="center", frame="all", visible=False),
    ]


def addressee_10x15(g, model):
    """DESTINATÁRIO block: bar, address, CEP with city, CEP barcode and observations."""
    ox, y, h = g.ox, g.dst, g.dsth
    # Model 2 too prints the addressee in txtDestinatario: it is the object the neighbour shift
    # moves with its title.
    name = "txtDestinatario"
    # The old and plain models keep the template's size (the new ones get 8-9 pt from the
    # handlers); long lines shrink to 8 pt.
    size = (9 if g.compact_sender else 10) if model in ("old", "plain") else 9
    # The CEP bars take their 40 x 18 mm at the bottom left and the observations (up to six
    # lines: three notes, the posting agency and the date) the column beside them, beyond
    # their quiet zone. On the 10x15 the CEP and the city close the address above the bars;
    # the 4-up cell of the combined labels, 2.6 mm shorter, keeps the address its five lines
    # and puts the CEP and the city in one line over the observations.
    bar_h = 18.3
    bar_y = y + h - 0.5 - bar_h
    text_top = y + 5.2
    side_x, side_w = ox + 53, 43
    if getattr(g, "cep_across", False):
        # The address keeps six lines of 8 pt (a long attention line and a long street line
        # wrap into two each) above the CEP and the city, which take the block's whole width so
        # that a 50-character city prints whole; the observations get the height of the bars.
        bar_h = 18
        # `obs_lift` raises the bars off the block's foot, so that the observations beside
        # them get that much more height (eight lines of 6 pt need 19.6 mm).
        bar_y = y + h - 0.2 - bar_h - getattr(g, "obs_lift", 0)
        cep_h = getattr(g, "cep_line", 3.4)
        text_top, text_bottom = y + 5, bar_y - cep_h
        cep = [memo("CepDest", ox + 4, text_bottom, 16, cep_h, "[des_cep:cep]", size=8,
                    bold=True, valign="center"),
               memo("txtCepDest", ox + 20, text_bottom, 76, cep_h, "[des_cid] / [des_uf]",
                    size=8, valign="center", min_size=6)]
        obs_y = bar_y
    elif g.compact_sender:
        cep_y, cep_h = bar_y, 3.7
        text_bottom = bar_y - 0.3
        cep = [memo("CepDest", side_x, cep_y, 17.5, cep_h, "[des_cep:cep]", size=9, bold=True,
                    valign="center"),
               memo("txtCepDest", side_x + 17.5, cep_y, side_w - 17.5, cep_h,
                    "[des_cid] / [des_uf]", size=8, valign="center", min_size=6)]
        obs_y = bar_y + cep_h
    else:
        # The observations take the height under the CEP line: eight lines of 6 pt (an
        # 80-character note wraps into three, the agency and the date take one each) need
        # 20 mm. The address keeps five lines of 8 pt (16.7 mm) and the CEP prints at 10 pt.
        text_top = y + 5.05
        cep_h = 4.2
        cep_y = text_top + 16.75
        text_bottom = cep_y
        cep = [memo("CepDest", ox + 4, cep_y, 21.5, cep_h, "[des_cep:cep]", size=10, bold=True,
                    valign="center"),
               memo("txtCepDest", ox + 25.8, cep_y, 70.2, cep_h, "[des_cid] / [des_uf]", size=9,
                    valign="center", min_size=6)]
        obs_y = cep_y + cep_h
    # `closing_in_title`: the closing authorisation takes the title row's right end (two lines
    # of 6 pt beside the Correios name), so that the sender's address has the whole width.
    closing_in_title = getattr(g, "closing_in_title", False)
    closing = ([memo("Fechamento", ox + 62, y + 0.05, 35.5, 4.9, FECHAMENTO, size=6, wrap=True,
                     valign="center", visible=False)] if closing_in_title else [])
    obs_gap = getattr(g, "obs_gap", 0.3 if g.compact_sender else 0.1)
    return neighbour(ox, y, 96) + [
        rect("DivDest", ox + 2, y, 96, h, role="frame"),
        memo("TitDest", ox + 2, y, 36, 5, "DESTINATÁRIO", size=10, bold=True, align="center",
             valign="center", fill=BLACK, color=WHITE),
        memo("ImgDest", ox + 39, y, 22 if closing_in_title else 30, 5, "CORREIOS", size=9,
             bold=True, italic=True, valign="center")] + closing + [
        memo(name, ox + 4, text_top, 92, text_bottom - text_top, addressee_lines(), size=size,
             wrap=True, min_size=ADDRESSEE_MIN_PT)] + cep + [
        barcode("BarDest", ox + 7.5, bar_y, 40, bar_h, "[des_cep:cepDigits]"),
        memo("ObsDest", side_x, obs_y, side_w, y + h - obs_gap - obs_y,
             ["[vol_obs1]", "[vol_obs2]", "[vol_obs3]"], size=6, wrap=True),
    ]


def sender_10x15(g):
    """Remetente block and the closing authorisation line."""
    ox, y = g.ox, g.rem
    out = [memo("TitRem", ox + 2, y, 20, 4.3, "Remetente:", size=10, bold=True),
           memo("txtNomRem", ox + 22, y + 0.1, 76, 4.2, "[rem_nom]", size=9, bold=True,
                min_size=6.5)]
    address = ["[rem_log], [rem_nro] [rem_cpl] - [rem_brr]",
               "[rem_cep:cep]  [rem_cid] - [rem_uf]"]
    if getattr(g, "closing_in_title", False):
        # The closing line stands in the addressee's title row: the address runs on across the
        # label in two lines.
        return out + [memo("txtEndRem", ox + 2, y + 4.4, 96, 5, SENDER_RUN_ON, size=8,
                           wrap=True, min_size=6)]
    # A long street line wraps (three lines of 6 pt): across the 10x15, and beside the closing
    # line on the 4-up sheets (`sender_wraps`).
    wraps = not g.compact_sender or getattr(g, "sender_wraps", False)
    out.append(memo("txtEndRem", ox + 2, y + 4.4, 63 if g.compact_sender else 96,
                    7.4 if wraps else 7.2, address, size=8, wrap=wraps or None, min_size=6))
    if g.compact_sender:
        # Two lines of 6 pt beside the sender's address.
        out.append(memo("Fechamento", ox + 66, y + 4.6, 32, 7, FECHAMENTO, size=6, wrap=True,
                        valign="center", visible=False))
    else:
        out.append(memo("Fechamento", ox + 2, y + 11.9, 96, 3, FECHAMENTO, size=7,
                        visible=False))
    return out


def extras_10x15(g, model, mercado, atm=False):
    """Objects that never move: tracking of the shipper, forwarding agent, marketplace data.
    The agent's name wraps into the line below when nothing else prints there."""
    ox, y = g.ox, g.ext
    if g.compact_sender:  # 4-up: one band of small type at the bottom of the cell
        if not mercado:
            # One line: the next cell's 2D symbol keeps 3 mm clear below it.
            return [memo("NomAcf", ox + 2, y, 96, 2.6, "[nom_acf]", size=6)]
        line = getattr(g, "mercado_line", 2.6)
        if line < 2.6:
            # Clear of the next cell's 2D symbol: the agent and the item codes on one line,
            # buyer and content across the next.
            return [memo("NomAcf", ox + 2, y, 61, line, "[nom_acf]", size=6),
                    memo("mlivre_sku", ox + 63.5, y, 19, line, "SKU: [mlivre_sku]", size=6),
                    memo("mlivre_quantidade", ox + 83, y, 15, line, "Qtd: [mlivre_quantidade]",
                         size=6),
                    memo("mlivre_des_nick_email", ox + 2, y + line, 40, line,
                         "[mlivre_des_nick_email]", size=6),
                    memo("mlivre_conteudo", ox + 43, y + line, 55, line, "[mlivre_conteudo]",
                         size=6)]
        # The next cell's 2D symbol (x 36-64 with its clear zone) leaves one line under the
        # middle: the agent and the item codes across it, buyer and content beside it.
        return [memo("NomAcf", ox + 2, y, 61, 2.6, "[nom_acf]", size=6),
                memo("mlivre_sku", ox + 63.5, y, 19, 2.6, "SKU: [mlivre_sku]", size=6),
                memo("mlivre_quantidade", ox + 83, y, 15, 2.6, "Qtd: [mlivre_quantidade]",
                     size=6),
                memo("mlivre_des_nick_email", ox + 2, y + 2.6, 32, 2.6,
                     "[mlivre_des_nick_email]", size=6),
                memo("mlivre_conteudo", ox + 66, y + 2.6, 32, 2.6, "[mlivre_conteudo]",
                     size=6)]
    # Barcodes keep 5 mm from the label edge, the shipper's code too: its bars end at 145 mm
    # (the band above is the neighbour shift's). The agent's name takes the whole width under
    # them; beside them one line (PLP, the pre-posting note) or the two marketplace lines.
    alone = not (mercado or atm or model == "plain")
    out = [barcode("CodRast", ox + 5, y, 40, 145 - y, "[cod_rast]")]
    if alone:
        out.append(memo("NomAcf", ox + 52, y, 46, 6.2, "[nom_acf]", size=7, wrap=True,
                        min_size=6))
        return out
    out.append(memo("NomAcf", ox + 2, 145.4, 96, 2.6, "[nom_acf]", size=6))
    if model == "plain":
        out.append(memo("txtPLP", ox + 52, y, 46, 3, "PLP: [plp_num]", size=7))
    if mercado:
        line = 2.45
        # The codes and the buyer on one line, the content (the longest) on the next.
        out += [memo("mlivre_sku", ox + 52, y, 17, line, "SKU: [mlivre_sku]", size=6),
                memo("mlivre_quantidade", ox + 69, y, 9, line, "Qtd: [mlivre_quantidade]",
                     size=6),
                memo("mlivre_des_nick_email", ox + 78, y, 20, line, "[mlivre_des_nick_email]",
                     size=6),
                memo("mlivre_conteudo", ox + 52, y + line, 46, line, "[mlivre_conteudo]",
                     size=6)]
    return out


def atm_caption(g):
    """Pre-posting labels: the 2D box holds the QR code the self-service terminal reads."""
    return [memo("txtAtm", g.ox + 52, g.ext, 46, 2.8,
                 "Pré-postagem: apresente o QR code no terminal", size=6, italic=True)]


def correios_10x15_blocks(g, model, mercado=False, atm=False):
    return (top_boxes(g) + service_row(g, model) + tracking_rows(g) +
            receiver(g.ox, g.rcv, pitch=getattr(g, "receiver_pitch", 4.2)) +
            addressee_10x15(g, model) + sender_10x15(g) +
            extras_10x15(g, model, mercado, atm) + (atm_caption(g) if atm else []))


# ---------------------------------------------------------------------------------------------
# 10x10 and 6-up blocks (the Zebra handler's models)
# ---------------------------------------------------------------------------------------------

def top_10x10(g, model, datamatrix=True, volume_object=False):
    """DataMatrix, contract and service, invoice lines and the symbol box (20 mm high)."""
    ox, t, d = g.ox, g.top, g.dm
    # The centre column keeps 3 mm clear of the 2D symbol.
    cx, cw = ox + 4 + d + 3.1, 56 - d - 7.1
    out = [picture("DataMatrix" if datamatrix else "UsrLogo", ox + 4, t, d, d),
           memo("Picture1", cx, t, cw, 4, "CORREIOS", size=9, bold=True, italic=True,
                align="center"),
           memo("txtContrato", cx, t + 4.4, cw, 3.4, "Contrato: [ctt_nro]", size=7,
                bold=True, align="center")]
    service = "lblServicoItalico" if model == "m2" else "lblservico"
    # The service code and name of a record without contract wrap into two lines, down to
    # the tracking digits (over the acronym, which is rarely printed).
    service_h = g.trk - 0.2 - (t + 8)
    out.append(memo(service, cx, t + 8, cw, service_h, "[ser_dsc]", size=9, bold=True,
                    italic=(model == "m2") or None, align="center", wrap=True))
    if model == "m2":  # the "no contract" name, shown by the handler
        out.append(memo("lblservico", cx, t + 8, cw, service_h, "[ser_dsc]", size=9, bold=True,
                        align="center", wrap=True, visible=False))
    out.append(memo("txtEtqSigla", cx, t + 13.4, cw, 5.2, "[EtqSigla]", size=12, bold=True,
                    align="center", valign="center"))
    # 6 pt keeps a long invoice number inside the 23 mm column; wrapped if longer still.
    if volume_object:  # the logo handler keeps volume and weight out of txtNF
        out += [memo("txtNF", ox + 57, t, 23, 8.5, ["NF: [not_num]", "Ped: [nro_pedido]"],
                     size=6, wrap=True),
                memo("txtVolumePeso", ox + 57, t + 8.2, 23, 6,
                     ["Volume: [vol_pos]/[vol_qtd]", "Peso (g): [vol_pes]"], size=7)]
    else:
        out.append(memo("txtNF", ox + 57, t, 23, d - 5.8,
                        ["NF: [not_num]", "Ped: [nro_pedido]", "Volume: [vol_pos]/[vol_qtd]"],
                        size=6, wrap=True))
    # The date and the label number end above the tracking code's digits.
    date_y = t + d - (2.8 if volume_object else 5.6)
    out += [memo("txtData", ox + 57, date_y, 14, 2.8, "[dta_ar]", size=6),
            memo("NroEtq", ox + 71, date_y, 9, 2.8, "[NroEtq]", size=6, bold=True,
                 align="right")]
    symbol_h = getattr(g, "symbol_h", d)
    out += symbol_stack(ox + 81, t, 17, symbol_h)
    # The 20 digits (24 mm at 6 pt) end the tracking digits' row, under the symbol box.
    out.append(memo("rfx_idx", ox + RFX_X, t + symbol_h + 0.2, 98 - RFX_X, 2.6, "[rfxidx]",
                    size=6, align="right"))
    return out


def lower_10x10(g, endereco=False, one_line_receiver=False):
    """The 6-up cells under the receiver lines: DESTINATÁRIO with the CEP bars on the right,
    and the sender with the closing authorisation beside its address.

    The address asks 9 pt and may shrink to 8 pt (ADDRESSEE_MIN_PT) for long lines; it has the
    block's whole height beside the bars, and the CEP and the city (up to three lines of 6 pt
    for a long city) stand under the bars."""
    ox, y, h = g.ox, g.dst, g.dsth
    # CEP bars 40 x 18 mm on the right; the address keeps their 5 mm quiet zone free. Under a
    # receiver's line they start right under it, and the CEP and the city get that height under
    # them.
    bar_x, bar_h = ox + 55, 18
    bar_y = g.rcv + 3.4 if one_line_receiver else y + 0.2
    size = getattr(g, "addressee_size", 9)
    min_size = min(size, ADDRESSEE_MIN_PT)
    # The title reads up the left edge, so that the address has the whole height beside the
    # bars.
    text_x, text_top, text_bottom = ox + 6.3, y + 0.15, y + h - 0.1
    out = [hline(ox + 2, y, bar_x - 5.5 - ox - 2 if one_line_receiver else 96, name="DivDest"),
           memo("TitDest", ox + 2, y + 0.4, 3.6, h - 0.6, "DESTINATÁRIO", size=7, bold=True,
                align="center", valign="center", fill=BLACK, color=WHITE, rotation=90)]
    text_w = bar_x - 5.5 - text_x
    if endereco:
        # A 50-character name wraps into three lines of the 8 pt minimum; a shorter one sits
        # on the address, not over a gap.
        name_h = 3 * line_mm(ADDRESSEE_MIN_PT) - 0.1
        out += [memo("txtNomeDest", text_x, text_top, text_w, name_h, "[des_nom]", size=size,
                     bold=True, min_size=min_size, wrap=True, valign="bottom"),
                memo("txtendereco", text_x, text_top + name_h, text_w,
                     text_bottom - text_top - name_h,
                     ["[des_log] [des_cpl] [des_brr]"], size=size, wrap=True,
                     min_size=min_size)]
    else:
        # Name, attention, street, complement and district beside the CEP bars; a long
        # attention or joined street line wraps.
        out.append(memo("txtDestinatario", text_x, text_top, text_w, text_bottom - text_top,
                        addressee_lines(), size=size, wrap=True, min_size=min_size))
    cep_y = bar_y + bar_h + (0 if one_line_receiver else 0.1)
    out += [barcode("BarDest", bar_x, bar_y, 40, bar_h, "[des_cep:cepDigits]"),
            memo("CepDest", bar_x, cep_y, 16.5, 3.4, "[des_cep:cep]", size=8, bold=True),
            memo("txtCepDest", bar_x + 16.8, cep_y, ox + 98 - bar_x - 16.8, y + h - cep_y,
                 "[des_cid]/[des_uf]", size=7, wrap=True, min_size=6)]
    # The sender's address runs on in three lines of 6 pt beside the closing line: street,
    # district and city at their limits print whole.
    y = g.rem
    address_y, address_h = y + 3.3, 7.35
    return out + [
        memo("TitRem", ox + 2, y + 0.1, 16, 3.2, "Remetente:", size=8, bold=True, frame="top"),
        memo("txtNomRem", ox + 18, y + 0.1, 80, 3.2, "[rem_nom]", size=8, bold=True,
             min_size=6.5),
        memo("txtEndRem", ox + 2, address_y, 63, address_h, SENDER_RUN_ON, size=7, wrap=True,
             min_size=6),
        # Two lines of 6 pt beside the sender's address.
        memo("Fechamento", ox + 66, address_y, 32, address_h, FECHAMENTO, size=6, wrap=True,
             visible=False)]


def lower_10x10_across(g, endereco=False, mercado=False):
    """The 10x10 under the receiver lines: the address across the label (a 50-character name
    or street takes one line of 8 pt, a long district wraps into a fourth), the CEP and the city
    in one line under it, the CEP bars beside the observations (an 80-character note wraps into
    three lines of 6 pt) and the shipper's code or the marketplace lines, then the sender
    across the foot.

    The sender's street, district, CEP and city run on as one text: a 50-character district or
    city then still fits the two lines of 6 pt, where a street line of its own would need a
    third. The closing authorisation takes the last line, so that it never lands on a long
    sender line."""
    ox, y = g.ox, g.dst
    size, min_size = 9, ADDRESSEE_MIN_PT
    text_x, text_w = ox + 6.3, 91.7
    text_top = y + 0.15
    # Five lines of the 8 pt minimum; the model with the name apart gives it one line of 9 pt
    # and the street four.
    name_h = 3.7
    address_h = name_h + 4 * line_mm(min_size) + 0.1
    cep_y, cep_h = text_top + address_h, 3.1
    bar_x, bar_y, bar_h = ox + 55, cep_y + cep_h + 0.05, 18
    obs_h = 12.5  # five lines of 6 pt
    out = [hline(ox + 2, y, 96, name="DivDest"),
           memo("TitDest", ox + 2, y + 0.4, 3.6, bar_y + obs_h - y - 0.4, "DESTINATÁRIO", size=7,
                bold=True, align="center", valign="center", fill=BLACK, color=WHITE,
                rotation=90)]
    if endereco:
        out += [memo("txtNomeDest", text_x, text_top, text_w, name_h, "[des_nom]", size=size,
                     bold=True, min_size=min_size),
                memo("txtendereco", text_x, text_top + name_h, text_w, address_h - name_h,
                     ["[des_log] [des_cpl] [des_brr]"], size=size, wrap=True,
                     min_size=min_size)]
    else:
        out.append(memo("txtDestinatario", text_x, text_top, text_w, address_h,
                        addressee_lines(), size=size, wrap=True, min_size=min_size))
    out += [memo("CepDest", text_x, cep_y, 16.5, cep_h, "[des_cep:cep]", size=8, bold=True,
                 valign="center"),
            memo("txtCepDest", text_x + 16.8, cep_y, text_w - 16.8, cep_h, "[des_cid]/[des_uf]",
                 size=7, valign="center", min_size=6),
            barcode("BarDest", bar_x, bar_y, 40, bar_h, "[des_cep:cepDigits]"),
            # The observations keep the CEP bars' 5 mm quiet zone.
            memo("ObsDest", text_x, bar_y, bar_x - 5 - text_x, obs_h,
                 ["[vol_obs1]", "[vol_obs2]", "[vol_obs3]"], size=7, wrap=True, min_size=6)]
    low_y = bar_y + obs_h + 0.3
    if mercado:
        # The codes and the buyer on one line, the content (the longest) on the next.
        line = 2.5
        out += [memo("mlivre_sku", ox + 2, low_y, 17, line, "SKU: [mlivre_sku]", size=6),
                memo("mlivre_quantidade", ox + 19, low_y, 9, line, "Qtd: [mlivre_quantidade]",
                     size=6),
                memo("mlivre_des_nick_email", ox + 28, low_y, bar_x - 5 - ox - 28, line,
                     "[mlivre_des_nick_email]", size=6),
                memo("mlivre_conteudo", ox + 2, low_y + line, bar_x - 5 - ox - 2, line,
                     "[mlivre_conteudo]", size=6)]
    else:
        out.append(barcode("CodRast", ox + 5, low_y, 38, bar_y + bar_h - low_y, "[cod_rast]"))
    y = bar_y + bar_h + 0.15
    return out + [
        hline(ox + 2, y, 96),
        memo("TitRem", ox + 2, y + 0.1, 16, 3.2, "Remetente:", size=8, bold=True),
        memo("txtNomRem", ox + 18, y + 0.1, 80, 3.2, "[rem_nom]", size=8, bold=True,
             min_size=6),
        memo("txtEndRem", ox + 2, y + 3.3, 96, 5, SENDER_RUN_ON, size=7, wrap=True,
             min_size=6),
        memo("Fechamento", ox + 2, y + 8.35, 96, 2.45, FECHAMENTO, size=6, visible=False)]


def correios_10x10_blocks(g, model, mercado=False, datamatrix=True, endereco=False):
    out = top_10x10(g, model, datamatrix)
    out += tracking(g.ox, g.trk, g.bar, g.barh, text_size=g.tracking_size, acronym_size=9,
                    text_x=g.text_x, text_right=RFX_X - 0.5)
    # The receiver's captions share one line: the address below gets the height.
    out += receiver_line(g.ox, g.rcv)
    if getattr(g, "address_across", False):
        return out + lower_10x10_across(g, endereco, mercado)
    return out + lower_10x10(g, endereco, one_line_receiver=True)


# ---------------------------------------------------------------------------------------------
# Registered letters
# ---------------------------------------------------------------------------------------------

def carta_blocks(g):
    """Registered letter: indicia instead of the service symbol, no 2D symbol."""
    return (top_boxes(g, carta=True) + service_row(g, "old") + tracking_rows(g) +
            receiver(g.ox, g.rcv, pitch=getattr(g, "receiver_pitch", 4.2)) +
            addressee_10x15(g, "old") + sender_10x15(g) + extras_10x15(g, "old", False))


def carta_6up_blocks(g):
    """Registered letter on the 6-up sheet: a reduced indicia (25 mm box) and the 10x10 lower
    half. The top row is 16.5 mm, so that the addressee gets the height of six lines."""
    ox, t, b = g.ox, g.top, g.dm
    mid_x, mid_w = ox + 22.5, 27.5
    nf_x = mid_x + mid_w + 0.5
    out = [picture("UsrLogo", ox + 4, t, b, b),
           memo("txtContrato", mid_x, t, mid_w, 3.4, "Contrato: [ctt_nro]", size=8, bold=True,
                min_size=6.5),
           memo("lblservico", mid_x, t + 3.6, mid_w, 5.7, "[ser_dsc]", size=9, bold=True,
                wrap=True, min_size=7),
           memo("txtEtqSigla", mid_x, t + 10.5, 12, 5, "[EtqSigla]", size=12, bold=True,
                valign="center"),
           memo("NroEtq", mid_x + 12, t + 10.5, mid_w - 12, 5, "[NroEtq]", size=7, align="right",
                valign="center"),
           # The handler writes up to five lines (NF, PLP, order, volume, weight): a column of
           # their own down to the tracking digits.
           memo("txtNF", nf_x, t, ox + 98 - 25 - 0.5 - nf_x, b,
                ["NF: [not_num]", "Ped: [nro_pedido]"], size=6, wrap=True)]
    # The reduced indicia (20 mm) takes the height down to the bars; the tracking digits stand
    # left of it.
    indicia_x = ox + 98 - 25
    out += indicia(indicia_x, t, 25, g.bar - 0.2 - t)
    out += tracking(ox, g.trk, g.bar, g.barh, text_size=g.tracking_size, acronym_size=9,
                    text_x=g.text_x, text_right=indicia_x - ox - 0.5)
    out += receiver(ox, g.rcv, size=8, pitch=getattr(g, "receiver_pitch", 4.2))
    out += lower_10x10(g)
    return out


# ---------------------------------------------------------------------------------------------
# Content declaration beside or under a label (txtCtd rows on sheets, txtCtt rows on 10x15)
# ---------------------------------------------------------------------------------------------

DECLARACAO = ("Declaro que não me enquadro no conceito de contribuinte previsto no art. 4º da "
              "Lei Complementar nº 87/1996, uma vez que não realizo, com habitualidade ou em "
              "volume que caracterize intuito comercial, operações de circulação de mercadoria, "
              "ainda que se iniciem no exterior, ou estou dispensado da emissão da nota fiscal "
              "por força da legislação tributária vigente, responsabilizando-me, nos termos da "
              "lei e a quem de direito, por informações inverídicas. Declaro ainda que não estou "
              "postando conteúdo inflamável, explosivo, causador de combustão espontânea, "
              "tóxico, corrosivo, gás ou qualquer outro conteúdo que constitua perigo, conforme "
              "o art. 13 da Lei Postal nº 6.538/78.")
OBSERVACAO = ("Constitui crime contra a ordem tributária suprimir ou reduzir tributo, ou "
              "contribuição social e qualquer acessório (Lei 8.137/90 Art. 1º, V).")


def line_mm(size):
    """Height of one text line of `size` points, in mm."""
    return size * 0.3528 * 1.18


def text_height(text, size, width, spare_lines=1):
    """Height a wrapped text needs (Arial averages a little under half an em per character)."""
    per_line = max(1, int(width / (size * 0.3528 * 0.47)))
    lines = -(-len(text) // per_line) + spare_lines
    return lines * line_mm(size)


# The longest value of each party line (names, streets, districts and cities 50 characters,
# number 6, complement 30), with its caption, and the usual length of that line.
PARTY_LINES = {
    "rem": [("NOME: [rem_nom]", 56, 30),
            ("ENDEREÇO: [rem_log], [rem_nro] [rem_cpl] - [rem_brr]", 151, 70),
            ("CEP: [rem_cep:cep]   UF: [rem_uf]", 25, 25),
            ("CIDADE: [rem_cid]", 58, 25),
            ("CPF/CNPJ: [rem_doc]", 28, 28)],
    "des": [("NOME: [des_nom]", 56, 30),
            ("ENDEREÇO: [des_log] [des_cpl] - [des_brr]", 143, 70),
            ("CEP: [des_cep:cep]   UF: [des_uf]", 25, 25),
            ("CIDADE: [des_cid]", 58, 25),
            ("CPF/CNPJ: [des_doc]", 28, 28)],
}


def wrapped_lines(length, size, width):
    """Lines a text of `length` characters takes when wrapped at `size` points in `width` mm
    (Arial averages a little under half an em per character; a word that does not fit goes
    to the next line, which the 0.9 allows for)."""
    per_line = max(1, int(0.9 * width / (size * 0.3528 * 0.5)))
    return -(-length // per_line)


def party_box(x, y, w, title, prefix, size, min_size=6):
    """REMETENTE or DESTINATÁRIO box with the captions of the Correios form: name, address,
    CEP with UF, city and CPF/CNPJ each on a line of their own, wrapped. The box is as tall as
    the usual lines at `size` need, plus what the longest single value adds at `min_size`."""
    lines = PARTY_LINES[prefix]
    text_w = w - 1.6
    usual = sum(wrapped_lines(typical, size, text_w) for _, _, typical in lines)
    longest = max(wrapped_lines(most, min_size, text_w) - wrapped_lines(typical, min_size, text_w)
                  for _, most, typical in lines)
    text_h = max(usual * line_mm(size),
                 (sum(wrapped_lines(typical, min_size, text_w) for _, _, typical in lines) +
                  longest) * line_mm(min_size)) + 0.4
    title_h = line_mm(size) + 0.3
    h = title_h + 0.2 + text_h
    tag = "Rem" if prefix == "rem" else "Des"
    return [memo(f"lbl{tag}Decl", x, y, w, title_h, title, size=size, bold=True, align="center",
                 valign="center", fill=BLACK, color=WHITE),
            rect(None, x, y, w, h, role="frame"),
            memo(f"txt{tag}Decl", x + 0.8, y + title_h + 0.2, text_w, text_h,
                 [text for text, _, _ in lines], size=size, wrap=True,
                 min_size=min_size if min_size < size else None)], h


def party_box_compact(x, y, w, prefix, size, lines=7):
    """The 10x15's REMETENTE or DESTINATÁRIO box under its tab: name, address (two lines), CEP
    with UF and city, and the document, wrapped in `lines` lines of `size` (a 50-character
    name, street and city take two each)."""
    if prefix == "rem":
        address = "ENDEREÇO: [rem_log], [rem_nro] [rem_cpl] - [rem_brr]"
    else:
        address = "ENDEREÇO: [des_log] [des_cpl] - [des_brr]"
    city = f"CEP: [{prefix}_cep:cep]  UF: [{prefix}_uf]  CIDADE: [{prefix}_cid]"
    text = [f"NOME: [{prefix}_nom]", address, city, f"CPF/CNPJ: [{prefix}_doc]"]
    h = lines * line_mm(size) + 0.4
    tag = "Rem" if prefix == "rem" else "Des"
    return [rect(None, x, y, w, h, role="frame"),
            memo(f"txt{tag}Decl", x + 0.8, y + 0.2, w - 1.6, h - 0.2, text, size=size,
                 wrap=True)], h


def decl_heading_tabs(x, y, w, size, title_size):
    """The 10x15's title between the REMETENTE and DESTINATÁRIO tabs, which stand on their
    boxes' outer corners: the captions share the title's line."""
    title_h = line_mm(title_size) + 0.1
    tab_w = 24
    # The addressee's street line is the longer (its complement comes on top of the number):
    # its box gets a little more of the width.
    rem_w = (w - 1) * 0.45
    out = [memo("lblRemDecl", x, y, tab_w, title_h, "REMETENTE", size=size, bold=True,
                align="center", valign="center", fill=BLACK, color=WHITE),
           memo("lblTituloDecl", x + tab_w, y, w - 2 * tab_w, title_h, "DECLARAÇÃO DE CONTEÚDO",
                size=title_size, bold=True, align="center", valign="center"),
           memo("lblDesDecl", x + w - tab_w, y, tab_w, title_h, "DESTINATÁRIO", size=size,
                bold=True, align="center", valign="center", fill=BLACK, color=WHITE)]
    y += title_h
    rem, box_h = party_box_compact(x, y, rem_w, "rem", size)
    des, _ = party_box_compact(x + rem_w + 1, y, w - 1 - rem_w, "des", size)
    return out + rem + des, y + box_h + 0.1


def decl_heading(x, y, w, size, stacked=False, title_size=None):
    """Title and the REMETENTE / DESTINATÁRIO boxes, side by side or one above the other."""
    title_size = title_size or size + 6
    title_h = line_mm(title_size)
    out = [memo("lblTituloDecl", x, y, w, title_h, "DECLARAÇÃO DE CONTEÚDO", size=title_size,
                bold=True, align="center", valign="center")]
    y += title_h + 0.3
    if stacked:
        rem, box_h = party_box(x, y, w, "REMETENTE", "rem", size)
        des, _ = party_box(x, y + box_h + 1, w, "DESTINATÁRIO", "des", size)
        return out + rem + des, y + 2 * box_h + 1.6
    rem_w = (w - 1) * 0.5
    rem, box_h = party_box(x, y, rem_w, "REMETENTE", "rem", size)
    des, _ = party_box(x + rem_w + 1, y, w - 1 - rem_w, "DESTINATÁRIO", "des", size)
    return out + rem + des, y + box_h + 0.6


def decl_goods(x, y, w, rows, row_h, item_prefix, size, small, compact, stacked=False):
    """The goods table with its totals.

    `stacked` puts the quantity over the value in one column, so that the description gets
    the width for two lines of a long item (119 characters at 6 pt need 148 mm of line)."""
    out = []
    head_h = line_mm(size) + (0.2 if compact else 0.4)
    if not compact:
        out.append(memo("lblBens", x, y, w, head_h, "IDENTIFICAÇÃO DOS BENS", size=size,
                        bold=True, align="center", valign="center", fill=BLACK, color=WHITE))
        y += head_h
    if stacked:
        c_item, c_qty, c_val = 6.5, 0, 13.5
    else:
        # The compact columns are as narrow as their bold captions: the description gets the
        # rest.
        c_item, c_qty, c_val = (6.5, 9, 12) if compact else (10, 16, 24)
    c_desc = w - c_item - c_qty - c_val
    content = "IDENTIFICAÇÃO DOS BENS - CONTEÚDO" if compact else "CONTEÚDO"
    table_h = 2 * head_h if stacked else head_h
    cols = [(x, c_item, "ITEM"), (x + c_item, c_desc, content)]
    if not stacked:
        cols += [(x + c_item + c_desc, c_qty, "QUANT."), (x + w - c_val, c_val, "VALOR")]
    for cx, cw, caption in cols:
        out.append(memo(None, cx, y, cw, table_h, caption, size=size, bold=True, align="center",
                        valign="center", frame="all"))
    if stacked:
        out += [memo(None, x + w - c_val, y, c_val, head_h, "QUANT.", size=size, bold=True,
                     align="center", valign="center", frame="all"),
                memo(None, x + w - c_val, y + head_h, c_val, head_h, "VALOR", size=size,
                     bold=True, align="center", valign="center", frame="all")]
        cols.append((x + w - c_val, c_val, None))
    y += table_h
    table_top = y
    # The quantity and the value each take one of the two lines of a stacked row.
    number_size = 6 if stacked else small
    for n in range(1, rows + 1):
        out += [memo(None, x, y, c_item, row_h, str(n), size=small, align="center",
                     valign="center"),
                # The handler sets the size; a long description wraps (in the rows of two
                # lines) and shrinks to 6 pt.
                memo(f"{item_prefix}{n:02d}", x + c_item + 0.8, y, c_desc - 1.6, row_h,
                     f"[disc_cont_{n}]", size=small, valign="center", wrap=stacked or None,
                     min_size=6 if small > 6 else None)]
        if stacked:
            out += [memo(None, x + w - c_val, y, c_val - 1, row_h / 2, f"[disc_qntd_{n}]",
                         size=number_size, align="right", valign="center"),
                    memo(None, x + w - c_val, y + row_h / 2, c_val - 1, row_h / 2,
                         f"[disc_valor_{n}]", size=number_size, align="right",
                         valign="center")]
        else:
            out += [memo(None, x + c_item + c_desc, y, c_qty, row_h, f"[disc_qntd_{n}]",
                         size=small, align="center", valign="center"),
                    memo(None, x + w - c_val, y, c_val - 1, row_h, f"[disc_valor_{n}]",
                         size=small, align="right", valign="center")]
        out.append(hline(x, y + row_h, w, width=0.5))
        y += row_h
    out += [vline(x, table_top, y - table_top), vline(x + w, table_top, y - table_top)]
    for cx, _, _ in cols[1:]:
        out.append(vline(cx, table_top, y - table_top, width=0.5))
    # The totals: a stacked table gives the total quantity the end of the description column.
    qty_x, qty_w = (x + w - c_val - 12, 12) if stacked else (x + c_item + c_desc, c_qty)
    if compact:
        out += compact_totals(x, y, w, head_h, size, c_item + c_desc * 0.45, qty_x, qty_w, c_val)
    else:
        out += [memo(None, x, y, qty_x - x, head_h, "TOTAIS", size=size, bold=True,
                     align="right", valign="center", frame="all")] + total_cells(
            x, y, w, head_h, size, qty_x, qty_w, c_val)
    y += head_h
    if not compact:
        out += [memo(None, x, y, qty_x - x, head_h, "PESO TOTAL (kg)", size=size,
                     bold=True, align="right", valign="center", frame="all"),
                memo(None, qty_x, y, w - (qty_x - x), head_h, "[disc_total_peso]",
                     size=size, bold=True, align="center", valign="center", frame="all")]
        y += head_h
    return out, y + (0.3 if compact else 0.6)


def total_cells(x, y, w, h, size, qty_x, qty_w, val_w):
    """The total quantity and the total value in cells of their own, the value at the right."""
    return [memo(None, qty_x, y, qty_w, h, "[disc_total_qntd]", size=size,
                 bold=True, align="center", valign="center", frame="all"),
            memo(None, x + w - val_w, y, val_w, h, "[disc_total_valor]", size=size,
                 bold=True, align="right", valign="center", frame="all")]


def compact_totals(x, y, w, h, size, weight_w, qty_x, qty_w, val_w):
    """PESO TOTAL and TOTAIS in one row: the weight in the first `weight_w` mm, the caption of
    the totals up to the quantity."""
    return [memo(None, x, y, weight_w, h, "PESO TOTAL (kg): [disc_total_peso]", size=size,
                 bold=True, valign="center", frame="all"),
            memo(None, x + weight_w, y, qty_x - x - weight_w, h, "TOTAIS", size=size,
                 bold=True, align="right", valign="center", frame="all")] + total_cells(
        x, y, w, h, size, qty_x, qty_w, val_w)


def decl_item_list(x, y, w, items, lines, size):
    """The goods as one wrapping text, an item a line ("n   description   quantity   value"),
    between the captions and the totals. Rows of their own would give every item the lines of
    the longest: here a short item takes one line and a long one wraps under itself, so that
    `lines` lines hold the items of a record. The handler drops the lines of empty items."""
    head_h = line_mm(size) + 0.2
    list_h = lines * line_mm(6) + 0.1
    out = [memo(None, x, y, w, head_h,
                "IDENTIFICAÇÃO DOS BENS:   ITEM  -  CONTEÚDO  -  QUANT.  -  VALOR", size=size,
                bold=True, align="center", valign="center", frame="all"),
           memo("txtCttItens", x + 0.8, y + head_h, w - 1.6, list_h,
                ["%d   [disc_cont_%d]   [disc_qntd_%d]   [disc_valor_%d]" % (n, n, n, n)
                 for n in range(1, items + 1)], size=6, wrap=True),
           vline(x, y + head_h, list_h), vline(x + w, y + head_h, list_h)]
    y += head_h + list_h
    qty_w, val_w = 9, 12
    out += compact_totals(x, y, w, head_h, size, (w - qty_w - val_w) * 0.45,
                          x + w - val_w - qty_w, qty_w, val_w)
    return out, y + head_h


def decl_closing(x, y, w, size, small, compact, legal=None, observation=None, note=None):
    """Declaration text, place and date, signature, and the observation (left out of the
    compact form unless `observation` asks for it).

    `note(x, y, w, h)` gives the objects of a line that then goes under the place-and-date
    rule."""
    out = []
    head_h = line_mm(size) + 0.4
    legal = legal or (5 if compact else max(6, size - 1))
    if compact:
        # The 10x15 has no line to spare: the estimate already counts a full last line (the
        # text prints in six of the seven lines it gives).
        text = "DECLARAÇÃO: " + DECLARACAO
        text_h = text_height(text, legal, w, spare_lines=0) + 0.15
        out.append(memo("txtDeclaracao", x, y, w, text_h, text, size=legal, align="justify",
                        wrap=True))
    else:
        text_h = text_height(DECLARACAO, legal, w)
        out += [memo("lblDeclaracao", x, y, w, head_h, "DECLARAÇÃO", size=size, bold=True,
                     align="center", valign="center", fill=BLACK, color=WHITE),
                memo("txtDeclaracao", x, y + head_h + 0.3, w, text_h, DECLARACAO, size=legal,
                     align="justify", wrap=True)]
        y += head_h + 0.3
    y += text_h + (0.3 if compact else 0.5)
    sign_w = 30 if compact else min(62.5, w * 0.45)
    sign_h = sign_w * 40 / 250
    caption_x, caption_w = x + w - sign_w - 5, sign_w + 5
    # With a note the caption of the place stands in front of the city, and the signature
    # gives the city 4 mm of its width (its picture keeps its height): a 50-character city
    # still wraps into two lines.
    place_w = 0
    if note:
        place_w, sign_w = 13.5, sign_w - 4
        caption_x = x + w - caption_w
    date_size = small if compact else size
    line_h = line_mm(date_size)
    # The date ("31/12/2026") keeps its width; a long city wraps into the lines above it, down
    # to 6 pt, within the signature's height.
    date_w = 2.1 * date_size
    city_w = w - sign_w - 3 - date_w - 1 - place_w
    city_h = max(line_h, min(sign_h + 0.5, 3 * line_mm(6)))
    if note:
        out.append(memo(None, x, y + sign_h - line_h, place_w, line_h, "Local e data:",
                        size=6))
    out += [memo("txtCidade", x + place_w, y + sign_h - city_h, city_w, city_h, "[rem_cid],",
                 size=date_size, align="right", valign="bottom", wrap=True,
                 min_size=6 if date_size > 6 else None),
            memo("txtDia", x + place_w + city_w + 1, y + sign_h - line_h, date_w, line_h,
                 "[dta_ar]", size=date_size),
            hline(x, y + sign_h, w - sign_w - 3, width=0.5),
            picture("PicAssinatura", x + w - sign_w, y, sign_w, sign_h),
            hline(x + w - sign_w, y + sign_h, sign_w, width=0.5),
            memo(None, caption_x, y + sign_h + 0.1, caption_w, line_mm(6),
                 "Assinatura do Declarante/Remetente", size=6, align="center")]
    if note:
        out += note(x, y + sign_h + 0.1, caption_x - x - 1, line_mm(6))
    else:
        out.append(memo(None, x, y + sign_h + 0.1, w - sign_w - 3, line_mm(6),
                        "Local e data", size=6, align="center"))
    y += sign_h + line_mm(6) + (0.2 if compact else 0.4)
    if observation if observation is not None else not compact:
        obs_h = text_height(OBSERVACAO, legal, w - 24)
        out += [memo("lblObservacao", x, y, 24, obs_h, "OBSERVAÇÃO:", size=legal, bold=True),
                memo("txtObservacao", x + 24, y, w - 24, obs_h, OBSERVACAO, size=legal,
                     wrap=True)]
        y += obs_h + 0.5
    return out, y


def decl_invoice_box(x, y, w, size, small):
    """Invoice number with its barcode, or the observation when there is none."""
    return [memo("txtNroNfeObs", x, y, 45, line_mm(size), "Observação", size=size, bold=True,
                 min_size=6),
            barcode("CodBarDecCont", x + 46, y, 50, 10, "[not_num]", visible=False),
            memo("TxtObs", x + 46, y, w - 46, 10, ["[conteudo]", "[vol_obs1]"], size=small,
                 wrap=True, frame="bottom", min_size=6)], y + 10.5


def declaration_10x15(x, y, w, items, item_lines, note):
    """The 10x15's declaration from (x, y), w wide: the title between the parties' tabs, the
    goods as one list, the totals and the weight in one row, the declaration's caption in front
    of its text, and `note` under the place and date. Returns (objects, bottom y)."""
    out, y = decl_heading_tabs(x, y, w, 6, 6.5)
    goods, y = decl_item_list(x, y, w, items, item_lines, 6)
    closing, y = decl_closing(x, y + 0.1, w, 6, 6, True, note=note)
    return out + goods + closing, y


# ---------------------------------------------------------------------------------------------
# Carrier labels of our own (Lumo) and the addressing-only labels
# ---------------------------------------------------------------------------------------------

LUMO_LINES = ["[des_nom]", "[des_log]", "[des_cpl] - [des_brr]", "[des_cid] - [des_uf]",
              "[des_cep:cep]"]


def lumo_brand(x, y, w, h, size):
    return [memo("txtMarca", x, y, w, h * 0.68, "LUMO", size=size, bold=True, italic=True,
                 align="center", valign="center", fill=BLACK, color=WHITE),
            memo("txtMarcaSub", x, y + h * 0.68, w, h * 0.32, "entregas · logística",
                 size=max(7, size * 0.3), align="center", valign="center", frame="all")]


def lumo_blocks(ox, big, atm=False):
    """Lumo carrier label: 10x15 / 4-up (big) or 6-up (small). A third copy (the handler shows
    `txtTerceiraVia`) says "3ª VIA" beside the Lumo code."""
    if big:
        out = [picture("UsrLogo", ox + 2, 2, 25, 25)] + lumo_brand(ox + 30, 2, 68, 25, 30)
        # The long service names of the carrier reach 40 characters: a line of their own.
        out += [memo("txtLumo", ox + 15, 28.4, 57, 6.5, "[lumo]", size=16, bold=True,
                     valign="center"),
                memo("txtTerceiraVia", ox + 2, 28.4, 12.5, 6.5, "3ª VIA", size=8, bold=True,
                     valign="center", visible=False),
                memo("txtVolume", ox + 72, 28.5, 26, 6, "Volume [vol_pos]/[vol_qtd]", size=10,
                     align="right", valign="center"),
                barcode("BarLumo", ox + 15, 35, 70, 15, "[lumo]"),
                memo("txtServico", ox + 2, 51, 96, 4.5, "[ser_dsc]", size=10, bold=True),
                rect("DivDest", ox + 2, 56.5, 96, 41, role="frame"),
                memo("TitDest", ox + 2, 56.5, 40, 5.5, "DESTINATÁRIO", size=11, bold=True,
                     align="center", valign="center", fill=BLACK, color=WHITE),
                memo("txtDestinatario", ox + 4, 63, 92, 33.5, LUMO_LINES, size=11, wrap=True,
                     min_size=ADDRESSEE_MIN_PT),
                memo("TitRem", ox + 2, 99.5, 40, 4.6, "REMETENTE", size=10, bold=True,
                     frame="bottom"),
                memo("txtRemetente", ox + 2, 104.5, 96, 11,
                     ["[rem_nom]", "[rem_log], [rem_nro] [rem_cpl] - [rem_brr]",
                      "[rem_cid] - [rem_uf]  [rem_cep:cep]"], size=9, wrap=True, min_size=6),
                memo("txtInfo", ox + 2, 116, 96, 4, "Tel.: [des_tel]    Pedido: [nro_pedido]    "
                     "NF: [not_num]", size=8, min_size=6)]
        if atm:
            out.append(memo("txtPrePostagem", ox + 2, 121, 96, 4.5,
                            "PRÉ-POSTAGEM · apresente esta etiqueta no ponto de coleta",
                            size=8, bold=True, align="center", valign="center", frame="all"))
        out += [rect("DivRecebimento", ox + 2, 126.5, 96, 9, role="frame"),
                memo("lblRecebimento", ox + 3, 127, 94, 8.5,
                     ["Recebedor: ________________________  Documento: ____________",
                      "Data: ____/____/______  Assinatura: __________________________"],
                     size=8, valign="center")]
        return out
    out = [picture("UsrLogo", ox + 3, 3, 17, 17)] + lumo_brand(ox + 22, 3, 76, 10, 16)
    out += [memo("txtTerceiraVia", ox + 3, 21, 17, 4, "3ª VIA", size=8, bold=True,
                 valign="center", visible=False),
            memo("txtLumo", ox + 25, 13.1, 45, 4.4, "[lumo]", size=11, bold=True),
            memo("txtVolume", ox + 70, 13.4, 28, 4, "Volume [vol_pos]/[vol_qtd]", size=8,
                 align="right", valign="center"),
            barcode("BarLumo", ox + 27, 17.5, 66, 10, "[lumo]"),
            memo("txtServico", ox + 3, 28.3, 95, 3.8, "[ser_dsc]", size=8, bold=True),
            # The address takes eight lines of 8 pt (a 50-character district wraps); the
            # sender's street wraps into a third line of 6 pt.
            rect("DivDest", ox + 3, 32.5, 95, 31.5, role="frame"),
            memo("TitDest", ox + 3, 32.5, 34, 4.4, "DESTINATÁRIO", size=9, bold=True,
                 align="center", valign="center", fill=BLACK, color=WHITE),
            memo("txtDestinatario", ox + 5, 37.3, 91, 26.5, LUMO_LINES, size=9, wrap=True,
                 min_size=ADDRESSEE_MIN_PT),
            memo("TitRem", ox + 3, 65, 95, 3.6, "REMETENTE: [rem_nom]", size=8, bold=True,
                 min_size=6),
            memo("txtRemetente", ox + 3, 68.6, 95, 7.4,
                 ["[rem_log], [rem_nro] [rem_cpl] - [rem_brr]",
                  "[rem_cid] - [rem_uf]  [rem_cep:cep]"], size=7, wrap=True, min_size=6),
            memo("txtInfo", ox + 3, 76.1, 95, 3.2,
                 "Tel.: [des_tel]   Pedido: [nro_pedido]   NF: [not_num]", size=7,
                 min_size=6)]
    if atm:
        out.append(memo("txtPrePostagem", ox + 3, 79.5, 95, 3.2, "PRÉ-POSTAGEM", size=7,
                        bold=True, align="center"))
    return out


# The frame the counter sticks its coded label in: 57 mm on the Correios hand-addressing layout.
USO_CORREIOS_MM = 57


def addressing_blocks(ox, cell_h, vizinho):
    """Hand-addressing layout: a frame for the counter's coded label, receiver lines, the
    addressee in six lines with a CEP barcode, and the sender with the user's logo.

    The frame is as tall as the cell leaves it, up to the Correios 57 mm: on the 6-up cell the
    addressee's title reads up its left edge and the sender takes two short lines, so that the
    frame keeps what the address (ten lines of 8 pt for a long attention line) does not need;
    the 4-up cell ends its content 5 mm inside the cell, where office printers still print."""
    small = cell_h < 100
    sheet = cell_h < 145
    y = 2.5 if sheet else 2
    viz_h, tit_h = (8, 3.8) if small else (10, 4.5)
    dest_h = 40.2 if small else 46
    receiver_h = 8.5
    sender_h = 11 if small else 11.4
    bottom = cell_h - 0.2 if small else cell_h - 5 if sheet else cell_h - 2
    below_frame = (1 + receiver_h + (viz_h + 1 if vizinho else 0) + dest_h + 1 + sender_h)
    frame_h = min(USO_CORREIOS_MM, bottom - y - below_frame)
    out = [rect("DivUsoCorreios", ox + 2, y, 96, frame_h, role="frame"),
           memo("lblUsoCorreios", ox + 2, y, 96, 4.5, "USO EXCLUSIVO DOS CORREIOS", size=8,
                bold=True, align="center", valign="center", fill=BLACK, color=WHITE),
           memo("lblColeAqui", ox + 6, y + 4.5, 88, frame_h - 4.5,
                ["Cole aqui a etiqueta com o código de barras do objeto.",
                 "A unidade de postagem aplica a etiqueta no balcão."],
                size=7 if small else 9, align="center", valign="center", wrap=True)]
    y += frame_h + 1
    out += receiver(ox, y, size=8 if small else 9)
    y += receiver_h
    if vizinho:
        # The caption needs 3.6 mm at 8 pt: the 6-up box is 8 mm, the others 10 mm.
        out += [memo("TitViz", ox + 2, y, 96, tit_h, "ENTREGA AUTORIZADA NO VIZINHO",
                     size=8 if small else 10, bold=True, align="center", valign="center",
                     fill=BLACK, color=WHITE),
                memo("EndViz", ox + 2, y + tit_h, 96, viz_h - tit_h, "[nro_viz]",
                     size=8 if small else 10, bold=True, align="center", valign="center",
                     frame="all")]
        y += viz_h + 1
    out += addressee_beside_bars(ox, y, dest_h, 9 if small else 10, title_up=small)
    y += dest_h + 1
    if small:
        out += [memo("TitRem", ox + 2, y, 18, 3.6, "Remetente:", size=8, bold=True),
                memo("txtNomRem", ox + 20, y, 78, 3.6, "[rem_nom]", size=8, bold=True,
                     min_size=6),
                memo("txtEndRem", ox + 2, y + 3.6, 96, 7.4,
                     ["[rem_log], [rem_nro] [rem_cpl] - [rem_brr]",
                      "[rem_cep:cep]  [rem_cid] - [rem_uf]"], size=7, wrap=True, min_size=6)]
        return out
    out += [memo("TitRem", ox + 2, y, 20, 4, "Remetente:", size=9, bold=True),
            memo("txtNomRem", ox + 22, y, 76, 4, "[rem_nom]", size=9, bold=True, min_size=6.5),
            memo("txtEndRem", ox + 2, y + 4, 96, 7.4,
                 ["[rem_log], [rem_nro] [rem_cpl] - [rem_brr]",
                  "[rem_cep:cep]  [rem_cid] - [rem_uf]"], size=8, wrap=True, min_size=6)]
    return out


def addressee_beside_bars(ox, y, h, size, title_up=False):
    """The hand-addressing block: the address on the left, the 40 x 18 mm CEP bars on the
    right beyond their quiet zone, the user's logo and the order under the bars. With
    `title_up` the title reads up the block's left edge and the address has its whole height."""
    bar_x = ox + 55
    logo = min(h - 19.5, 19)
    # A rule over the block, no outline: its right side would stand in the bars' quiet zone.
    out = [hline(ox + 2.2, y, 95.6, name="DivDest")]
    if title_up:
        text_x, text_y = ox + 6.3, y + 0.3
        out.append(memo("TitDest", ox + 2, y + 0.4, 3.6, h - 0.6, "DESTINATÁRIO", size=7,
                        bold=True, align="center", valign="center", fill=BLACK, color=WHITE,
                        rotation=90))
    else:
        text_x, text_y = ox + 4, y + 5
        out.append(memo("TitDest", ox + 2, y, 36, 4.6, "DESTINATÁRIO", size=9, bold=True,
                        align="center", valign="center", fill=BLACK, color=WHITE))
    return out + [
        memo("txtDestinatario", text_x, text_y, bar_x - 5.5 - text_x, y + h - 0.3 - text_y,
             LUMO_LINES, size=size, wrap=True, min_size=ADDRESSEE_MIN_PT),
        barcode("BarDest", bar_x, y + 1, 40, 18, "[des_cep:cepDigits]"),
        memo("txtPedido", bar_x, y + 19.5, 40 - logo - 1, logo - 0.4,
             ["Pedido: [nro_pedido]", "NF: [not_num]"], size=7, wrap=True, min_size=6),
        picture("UsrLogo", ox + 97.5 - logo, y + 19.5, logo, logo - 0.4)]


# ---------------------------------------------------------------------------------------------
# The files
# ---------------------------------------------------------------------------------------------

def single(width, height, blocks):
    page = Page(width, height, band_height=height)
    page.add(blocks)
    return page


def sheet(grid, blocks, band_height=0):
    width, height, columns, rows, margins, gap = grid
    page = Page(width, height, columns, rows, margins, gap, band_height=band_height)
    page.add(blocks)
    return page


# The label beside its declaration on Letter: the 4-up cell, with the sender's street wrapping
# into a third line and the CEP with the city across the addressee block, so that a
# 50-character city or street prints whole.
# The closer receiver rows give the addressee block 2.5 mm, the bottom of the label area 1.8 mm
# more on the sheet of one: the observations get it beside the CEP bars.
G_DECL_LETTER = Geometry(**dict(G_4UP.__dict__, sender_wraps=True, cep_across=True,
                                receiver_pitch=3.7, rcv=58.8, dst=66.1, dsth=47.7, rem=113.85,
                                ext=135.3, obs_lift=1.8))
# Two records a sheet: the agent's line ends 3 mm above the next record's 2D symbol.
G_DECL_LETTER_HALF = Geometry(**dict(G_DECL_LETTER.__dict__, dsth=45.9, rem=112.05, ext=133.5))


def integrated_letter(rows, four_up):
    """A label with its content declaration on a Letter sheet."""
    label = correios_10x15_blocks(G_DECL_LETTER_HALF if four_up else G_DECL_LETTER, "r2")
    if four_up:
        # Two records per sheet: the label in the left cell, the declaration in the right.
        # The parties' boxes hold every line of both addresses: the title gives them 1 mm.
        # Every item row has two lines for a long description; the room comes from the
        # compact totals and the legal text at 5 pt.
        x, w = CELL_4UP + 4, CELL_4UP - 8
        decl, y = decl_heading(x, 3, w, 7, title_size=10)
        goods, y = decl_goods(x, y, w, rows, 5.0, "txtCtd", 7, 8, True, stacked=True)
        closing, y = decl_closing(x, y, w, 7, 8, True, legal=5, observation=True)
        box, bottom = decl_invoice_box(x, y, w, 7, 8)
        decl += goods + closing + box
        # The invoice bars keep 5 mm from the cell's lower edge.
        assert bottom <= 133.5, f"declaration cell ends at {bottom:.1f} mm"
        return sheet((215.9, 279.4, 1, 2, (1.59, 1.59, 1.59, 1.59), 0),
                     label + decl + [vline(CELL_4UP, 2, 134, width=0.5)])
    # One record per sheet: the label in the top-left quarter, the heading of the declaration
    # beside it and the goods, the declaration and the signature across the lower half.
    x, w = CELL_4UP + 3, 212.7 - CELL_4UP - 6
    heading, y = decl_heading(x, 4, w, 9, stacked=True)
    box, y = decl_invoice_box(x, y + 2, w, 9, 8)
    note = memo("lblInstrucao", x, y + 2, w, 9,
                "Cole a etiqueta no volume e envie esta declaração junto ao objeto, do lado "
                "de fora da embalagem.", size=8, italic=True, wrap=True)
    assert y + 11 <= 136, f"declaration heading ends at {y:.1f} mm"
    goods, y = decl_goods(8, 141, 196.7, rows, 4, "txtCtd", 9, 8, False)
    closing, y = decl_closing(8, y, 196.7, 9, 8, False)
    assert y <= 274, f"declaration ends at {y:.1f} mm"
    page = Page(215.9, 279.4, 1, 1, (1.59, 1.59, 1.59, 1.59), band_height=276)
    page.add(label + heading + box + [note, hline(2, 138.5, 208.7, width=0.5)] + goods + closing)
    return page


def receiver_line(ox, y, size=8):
    """Receiver, signature and document captions with their rules on one line."""
    return [
        memo("lblRecebedor", ox + 2, y, 16.5, 3.4, "Recebedor:", size=size),
        hline(ox + 18.5, y + 3.1, 19.5),
        memo("lblAssinatura", ox + 38.5, y, 16.5, 3.4, "Assinatura:", size=size),
        hline(ox + 55, y + 3.1, 15.5),
        memo("lblDocumento", ox + 71, y, 16.5, 3.4, "Documento:", size=size),
        hline(ox + 87.5, y + 3.1, 10.5),
    ]


def lower_across(ox, y, bar_h):
    """DESTINATÁRIO across the label from y, its CEP and city in a line of their own (a
    50-character city prints whole), then the CEP bars, `bar_h` tall, with the sender beside
    them. Returns the objects and the foot of the bars."""
    out = neighbour(ox, y, 96) + [
        hline(ox + 2, y, 96, name="DivDest"),
        memo("TitDest", ox + 2, y + 0.4, 26, 3.1, "DESTINATÁRIO", size=7, bold=True,
             align="center", valign="center", fill=BLACK, color=WHITE),
        memo("Fechamento", ox + 30, y + 0.4, 68, 3.1, FECHAMENTO, size=6, valign="center",
             visible=False)]
    # Name, care-of line, street with complement and district: four lines of 7 pt across the
    # label, or five of 6 pt when the care-of and street lines are long.
    address_h = 5 * line_mm(6) + 0.05
    out.append(memo("txtDestinatario", ox + 2, y + 3.7, 96, address_h, addressee_lines(),
                    size=7, wrap=True, min_size=6))
    cep_y = y + 3.7 + address_h + 0.1
    cep_h = line_mm(7) + 0.1
    out += [memo("CepDest", ox + 2, cep_y, 13.5, cep_h, "[des_cep:cep]", size=7, bold=True,
                 valign="center"),
            memo("txtCepDest", ox + 16, cep_y, 82, cep_h, "[des_cid]/[des_uf]", size=7,
                 valign="center", min_size=6)]
    bar_y = cep_y + cep_h + 0.2
    side_x = ox + 5 + 40 + 5.2
    side_w = ox + 98 - side_x
    # A long name takes the caption's second line; a long street or district wraps the
    # address into four lines.
    name_h = 2 * line_mm(6)
    assert bar_h >= name_h + 4 * line_mm(6), "the sender needs six lines beside the bars"
    out += [barcode("BarDest", ox + 5, bar_y, 40, bar_h, "[des_cep:cepDigits]"),
            memo("TitRem", side_x, bar_y, side_w, name_h, "Remetente: [rem_nom]", size=6,
                 bold=True, wrap=True),
            memo("txtEndRem", side_x, bar_y + name_h, side_w, bar_h - name_h,
                 ["[rem_log], [rem_nro] [rem_cpl] - [rem_brr]",
                  "[rem_cep:cep]  [rem_cid] - [rem_uf]"], size=6.5, wrap=True, min_size=6)]
    return out, bar_y + bar_h


# The neighbour shift moves the addressee and the sender 9.5 mm down: that band under them
# stays empty above the declaration's rule.
NEIGHBOUR_SHIFT = 9.5


def integrated_10x15(mercado):
    """10x15 label with its declaration: the 10x10 label on top (the 9.5 mm under its CEP bars
    and sender stay free for the neighbour shift) and the declaration below. The receiver's
    captions share a line and the addressee runs across the label, so that the address and both
    parties of the declaration print whole."""
    g = G_INTEGRATED
    blocks = top_10x10(g, "r2", volume_object=True)
    blocks += tracking(g.ox, g.trk, g.bar, g.barh, text_size=11, acronym_size=9,
                       text_x=g.ox + g.dm + 6.5, text_right=RFX_X - 0.5)
    rcv = g.bar + g.barh + 0.1
    blocks += receiver_line(g.ox, rcv)
    lower, bars_end = lower_across(g.ox, rcv + 3.4, g.cep_barh)
    rule_y = bars_end + 0.2 + NEIGHBOUR_SHIFT
    blocks += lower + [hline(2, rule_y, 96, width=0.5)]

    def note(x, y, w, h):
        # The invoice number or the observation (the marketplace's buyer and items on its
        # labels) under the place and date.
        if mercado:
            return [memo("mlivre_sku", x, y, 20, h, "SKU: [mlivre_sku]", size=6),
                    memo("mlivre_quantidade", x + 20, y, 10, h, "Qtd: [mlivre_quantidade]",
                         size=6),
                    memo("mlivre_des_nick_email", x + 30, y, w - 30, h,
                         "[mlivre_des_nick_email]", size=6)]
        return [memo("txtNroNfeObsPequeno", x, y, 19, h, "Observação", size=6, bold=True),
                memo("TxtObs", x + 19, y, w - 19, h, "[conteudo]", size=6)]

    decl, bottom = declaration_10x15(2, rule_y + 0.3, 96, 5, g.item_lines, note)
    assert bottom <= 149.8, f"10x15 declaration ends at {bottom:.2f} mm"
    return single(100, 150, blocks + decl)


def templates():
    c15 = correios_10x15_blocks
    c10 = correios_10x10_blocks
    cell6 = G_6UP
    return {
        # 10x15 thermal, ZebraLogo component
        "ZebraLogo.lrf": ("Correios label 10x15.", single(100, 150, c15(G_10X15, "old"))),
        "Ect10x15R2.lrf": ("Correios label 10x15, new model.",
                           single(100, 150, c15(G_10X15, "r2"))),
        "Ect10x15M2R2.lrf": ("Correios label 10x15, model 2.",
                             single(100, 150, c15(G_10X15, "m2"))),
        "Ect10x15.lrf": ("Correios label 10x15, plain model.",
                         single(100, 150, c15(G_10X15, "plain"))),
        "ZebraMercadoEnvios.lrf": ("Mercado Envios label 10x15.",
                                   single(100, 150, c15(G_10X15, "r2", mercado=True))),
        "ZebraLogoATM.lrf": ("Correios label 10x15 with the pre-posting QR code.",
                             single(100, 150, c15(G_10X15, "old", atm=True))),
        "ZebraLogoNovoModeloATM.lrf": ("Correios label 10x15, new model, pre-posting QR code.",
                                       single(100, 150, c15(G_10X15, "r2", atm=True))),
        "CartaRegistradaEtiqueta.lrf": ("Registered letter label 10x15.",
                                        single(100, 150, carta_blocks(G_10X15))),
        # 10x10 thermal, Zebra component
        "Zebra.lrf": ("Correios label 10x10.", single(100, 100, c10(G_10X10, "old"))),
        "Ect10x10R2.lrf": ("Correios label 10x10, new model.",
                           single(100, 100, c10(G_10X10, "m2", endereco=True))),
        "ZebraMercadoLivre.lrf": ("Mercado Livre label 10x10.",
                                  single(100, 100, c10(G_10X10, "m2", mercado=True))),
        # Sheets of four (Letter, Pimaco 6288 grid)
        "ECT4Folha.lrf": ("Correios labels, 4 per sheet.", sheet(LETTER_4UP, c15(G_4UP_SHEET, "old"))),
        "Ect4xFolhaR2.lrf": ("Correios labels, 4 per sheet, new model.",
                             sheet(LETTER_4UP, c15(G_4UP_SHEET, "r2"))),
        "ECT4xFolhaM2R2.lrf": ("Correios labels, 4 per sheet, model 2.",
                               sheet(LETTER_4UP, c15(G_4UP_SHEET, "m2"))),
        "Ect4xFolha.lrf": ("Correios labels, 4 per sheet, plain model.",
                           sheet(LETTER_4UP, c15(G_4UP_SHEET, "plain"))),
        "ECT4FolhaMercadoLivre.lrf": ("Mercado Livre labels, 4 per sheet.",
                                      sheet(LETTER_4UP, c15(G_4UP_MERCADO, "r2", mercado=True))),
        "CartaRegistrada4xFolha.lrf": ("Registered letter labels, 4 per sheet.",
                                       sheet(LETTER_4UP, carta_blocks(G_4UP_SHEET))),
        # Sheets of six (Letter, Pimaco 6184 grid)
        "ECT6Folha.lrf": ("Correios labels, 6 per sheet.",
                          sheet(LETTER_6UP, c10(G_6UP_LOGO, "old", datamatrix=False))),
        "ECT6FolhaM2R2.lrf": ("Correios labels, 6 per sheet, new models.",
                              sheet(LETTER_6UP, c10(cell6, "m2", endereco=True))),
        "CartaRegistrada6xFolha.lrf": ("Registered letter labels, 6 per sheet.",
                                       sheet(LETTER_6UP, carta_6up_blocks(G_6UP_CARTA))),
        # Labels with their content declaration
        "EctCttCarta.lrf": ("Label with its content declaration, 10 items, Letter.",
                            integrated_letter(10, False)),
        "EctCttCarta15.lrf": ("Label with its content declaration, 15 items, Letter.",
                              integrated_letter(15, False)),
        "EctCtd4xFolha.lrf": ("Labels with their content declarations, 2 per sheet of 4.",
                              integrated_letter(10, True)),
        "EctCtt10x15.lrf": ("Label with its content declaration, 10x15.",
                            integrated_10x15(False)),
        "ZebraMercadoEnviosConteudos.lrf": ("Mercado Envios label with its content declaration, "
                                            "10x15.", integrated_10x15(True)),
        # Lumo carrier labels
        "Lumo.lrf": ("Lumo label 10x15.", single(100, 150, lumo_blocks(0, True))),
        "LumoATM.lrf": ("Lumo pre-posting label 10x15.",
                        single(100, 150, lumo_blocks(0, True, atm=True))),
        "Lumo4Folha.lrf": ("Lumo labels, 4 per sheet.",
                           sheet(LETTER_4UP, lumo_blocks(3.18, True))),
        "Lumo6Folha.lrf": ("Lumo labels, 6 per sheet.", sheet(LETTER_6UP, lumo_blocks(0.8, False))),
        # Addressing-only and neighbour-delivery labels
        "EnderecamentoZebra.lrf": ("Addressing label 10x15.",
                                   single(100, 150, addressing_blocks(0, 150, False))),
        "Enderecamento4Folha.lrf": ("Addressing labels, 4 per sheet.",
                                    sheet(LETTER_4UP, addressing_blocks(3.18, 138, False))),
        "Enderecamento6Folha.lrf": ("Addressing labels, 6 per sheet.",
                                    sheet(LETTER_6UP, addressing_blocks(0.8, 84.6, False))),
        "EntregaVizinhoZebraR2.lrf": ("Neighbour-delivery label 10x15.",
                                      single(100, 150, addressing_blocks(0, 150, True))),
        "EntregaVizinho4Folha.lrf": ("Neighbour-delivery labels, 4 per sheet.",
                                     sheet(LETTER_4UP, addressing_blocks(3.18, 138, True))),
        "EntregaVizinho6Folha.lrf": ("Neighbour-delivery labels, 6 per sheet.",
                                     sheet(LETTER_6UP, addressing_blocks(0.8, 84.6, True))),
    }


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(folder, exist_ok=True)
    for file_name, (comment, page) in templates().items():
        with open(os.path.join(folder, file_name), "w", encoding="utf-8", newline="\n") as out:
            out.write(page.xml(comment))
    print(f"{len(templates())} templates written to {os.path.normpath(folder)}")


if __name__ == "__main__":
    main()
