/*
 * Turns template XML into a ReportTemplate in one forward pass of QXmlStreamReader. read expects a
 * <report> root with exactly one <page>, and readPage reads the page attributes and its <band>
 * children. readObject sends each object tag to the attribute readers for its kind. The attribute
 * helpers read the element the reader stands on, so they must run before that element's children
 * are read. Every bad value goes through fail, which throws ReportError with the file and the
 * reader's current line.
 */
#include "report/ReportTemplate.h"

#include "report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace klb {

namespace {

// Reads one template; every problem becomes a ReportError with the file and the line.
class TemplateReader {
public:
    TemplateReader(const QByteArray& xml, const QString& fileName)
        : xml_(xml), fileName_(fileName) {}

    std::unique_ptr<ReportTemplate> read() {
        auto result = std::make_unique<ReportTemplate>();
        result->fileName = fileName_;
        // folder_ is the template file's absolute directory, which readPicture uses to resolve
        // relative picture paths.
        folder_ = QFileInfo(fileName_).absolutePath();
        // The first start element must be <report>; a file with no elements or with another root
        // fails before any page is read.
        if (!xml_.readNextStartElement() || xml_.name() != u"report")
            fail(QStringLiteral("o elemento <report> não foi encontrado"));
        bool pageSeen = false;
        // A second <page>, or any other element under <report>, fails; pageSeen is set only after
        // the check, so the first <page> passes.
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"page" || pageSeen)
                fail(QStringLiteral("elemento inesperado <%1>").arg(xml_.name()));
            pageSeen = true;
            readPage(*result);
        }
        // readNextStartElement also returns false on a parse error, so the error is checked here;
        // otherwise a broken file would end the loop as if it were complete.
        checkXml();
        if (!pageSeen)
            fail(QStringLiteral("o modelo não tem <page>"));
        return result;
    }

private:
    [[noreturn]] void fail(const QString& reason) const {
        throw ReportError(QStringLiteral("O modelo \"%1\" não pôde ser lido (linha %2): %3")
                              .arg(fileName_)
                              .arg(xml_.lineNumber())
                              .arg(reason));
    }

    void checkXml() const {
        if (xml_.hasError())
            fail(xml_.errorString());
    }

    // A missing attribute yields the fallback; one present with an empty value yields the empty
    // string, not the fallback.
    QString attr(const char* name, const QString& fallback = {}) const {
        const auto attributes = xml_.attributes();
        return attributes.hasAttribute(QLatin1String(name))
                   ? attributes.value(QLatin1String(name)).toString()
                   : fallback;
    }

    // Missing and empty both give the fallback; any other text must parse as a double, so x=""
    // reads as 0 and x="abc" fails.
    double number(const char* name, double fallback = 0) const {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("o atributo %1=\"%2\" não é um número")
                     .arg(QLatin1String(name), text));
        return value;
    }

    // The value is trimmed and lower-cased first, so "True" and " 1 " are true; anything but true,
    // false, 1 or 0, such as "yes", fails.
    bool flag(const char* name, bool fallback) const {
        const QString text = attr(name).trimmed().toLower();
        if (text.isEmpty())
            return fallback;
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
        fail(
            QStringLiteral("o atributo %1=\"%2\" não é true/false").arg(QLatin1String(name), text));
    }

    // No attribute gives the fallback. An empty value or "none" gives an invalid QColor, which
    // ReportObject's fill colour treats as transparent. Anything else must be a colour that
    // QColor::fromString accepts.
    QColor color(const char* name, const QColor& fallback) const {
        const QString text = attr(name).trimmed();
        if (!xml_.attributes().hasAttribute(QLatin1String(name)))
            return fallback;
        if (text.isEmpty() || text.compare(u"none", Qt::CaseInsensitive) == 0)
            return {};
        const QColor value = QColor::fromString(text);
        if (!value.isValid())
            fail(QStringLiteral("a cor %1=\"%2\" não é válida").arg(QLatin1String(name), text));
        return value;
    }

    int rotation() const {
        const int degrees = int(number("rotation"));
        // Only multiples of 90 pass, and the result is folded into 0..270, e.g. -90 gives ((-90 %
        // 360) + 360) % 360 = 270 and 450 gives 90.
        if (degrees % 90 != 0)
            fail(QStringLiteral("rotação %1 não é múltiplo de 90").arg(degrees));
        return ((degrees % 360) + 360) % 360;
    }

    // A comma list of sides is OR-ed together, e.g. "left, top" gives 1 | 2 = 3; repeated sides
    // change nothing and empty pieces are skipped. "all" and "none" count only as the whole value.
    int frameSides() const {
        const QString text = attr("frame").trimmed().toLower();
        if (text.isEmpty() || text == u"none")
            return FrameNone;
        if (text == u"all")
            return FrameAll;
        int sides = FrameNone;
        for (const QString& side : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString s = side.trimmed();
            if (s == u"left")
                sides |= FrameLeft;
            else if (s == u"top")
                sides |= FrameTop;
            else if (s == u"right")
                sides |= FrameRight;
            else if (s == u"bottom")
                sides |= FrameBottom;
            else
                fail(QStringLiteral("lado de moldura desconhecido \"%1\"").arg(s));
        }
        return sides;
    }

    int alignment() const {
        int flags = 0;
        const QString h = attr("align", QStringLiteral("left")).toLower();
        if (h == u"left")
            flags |= Qt::AlignLeft;
        else if (h == u"center")
            flags |= Qt::AlignHCenter;
        else if (h == u"right")
            flags |= Qt::AlignRight;
        else if (h == u"justify")
            flags |= Qt::AlignJustify;
        else
            fail(QStringLiteral("alinhamento desconhecido \"%1\"").arg(h));
        const QString v = attr("valign", QStringLiteral("top")).toLower();
        if (v == u"top")
            flags |= Qt::AlignTop;
        else if (v == u"center")
            flags |= Qt::AlignVCenter;
        else if (v == u"bottom")
            flags |= Qt::AlignBottom;
        else
            fail(QStringLiteral("alinhamento vertical desconhecido \"%1\"").arg(v));
        return flags;
    }

    void readPage(ReportTemplate& report) {
        PageSetup& page = report.page;
        page.sizeMm = QSizeF(number("width", 210), number("height", 297));
        if (page.sizeMm.width() <= 0 || page.sizeMm.height() <= 0)
            fail(QStringLiteral("tamanho de página inválido"));
        const QString orientation = attr("orientation", QStringLiteral("portrait")).toLower();
        if (orientation != u"portrait" && orientation != u"landscape")
            fail(QStringLiteral("orientação desconhecida \"%1\"").arg(orientation));
        page.orientation =
            orientation == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
        page.marginLeftMm = number("marginLeft");
        page.marginTopMm = number("marginTop");
        page.marginRightMm = number("marginRight");
        page.marginBottomMm = number("marginBottom");
        // columns is at least 1 and rows at least 0, where 0 means as many cells down as fit;
        // fractional values are cut to whole numbers.
        page.columns = qMax(1, int(number("columns", 1)));
        page.rows = qMax(0, int(number("rows", 0)));
        page.columnGap = number("columnGap");
        page.rowGap = number("rowGap");
        const QString order = attr("order", QStringLiteral("across")).toLower();
        if (order != u"across" && order != u"down")
            fail(QStringLiteral("ordem desconhecida \"%1\"").arg(order));
        page.acrossFirst = order == u"across";
        // Each child of <page> must be a <band>; readBand consumes the band up to its end element
        // before the loop continues.
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"band")
                fail(QStringLiteral("elemento inesperado <%1>").arg(xml_.name()));
            readBand(report);
        }
        checkXml();
    }

    void readBand(ReportTemplate& report) {
        Band band;
        const QString type = attr("type");
        if (type == u"pageHeader")
            band.kind = BandKind::PageHeader;
        else if (type == u"masterData")
            band.kind = BandKind::MasterData;
        else if (type == u"pageFooter")
            band.kind = BandKind::PageFooter;
        else
            fail(QStringLiteral("tipo de banda desconhecido \"%1\"").arg(type));
        // report.band sees only bands already pushed, so this check relies on the push coming last
        // in this function; a second band of the same type fails.
        if (report.band(band.kind))
            fail(QStringLiteral("banda \"%1\" repetida").arg(type));
        band.height = number("height");
        // Every child element of the band is read as an object; readObject leaves the reader on
        // that object's end element.
        while (xml_.readNextStartElement())
            band.objects.push_back(readObject(band.kind));
        checkXml();
        report.bands.push_back(std::move(band));
    }

    std::unique_ptr<ReportObject> readObject(BandKind bandKind) {
        const auto tag = xml_.name().toString();
        ObjectKind kind;
        if (tag == u"memo")
            kind = ObjectKind::Memo;
        else if (tag == u"picture")
            kind = ObjectKind::Picture;
        else if (tag == u"barcode")
            kind = ObjectKind::Barcode;
        else if (tag == u"line")
            kind = ObjectKind::Line;
        else if (tag == u"rectangle")
            kind = ObjectKind::Rectangle;
        else
            fail(QStringLiteral("objeto desconhecido <%1>").arg(tag));
        auto object = std::make_unique<ReportObject>(kind, attr("name"));
        object->setBand(bandKind);
        readCommon(*object);
        QStringList lines;
        switch (kind) {
        case ObjectKind::Memo:
            // The attributes are read before readLines, because stepping into the <line> children
            // moves the reader off this element's attributes.
            readMemo(*object);
            lines = readLines();
            break;
        case ObjectKind::Picture:
            readPicture(*object);
            // Skipping the rest of the element leaves the reader on its end element, as the loop
            // in readBand needs; child elements here are ignored, not rejected.
            xml_.skipCurrentElement();
            break;
        case ObjectKind::Barcode:
            readBarcode(*object);
            // The barcode expression comes from the text attribute as a single line, read before
            // the skip for the same reason.
            lines = QStringList{attr("text")};
            xml_.skipCurrentElement();
            break;
        case ObjectKind::Line:
            // Lines store their pen in the frame width and colour fields, which lineWidth and
            // lineColor return.
            object->setFrameWidth(number("lineWidth", 1));
            object->setFrameColor(color("color", Qt::black));
            xml_.skipCurrentElement();
            break;
        case ObjectKind::Rectangle:
            object->setFillColor(color("fill", QColor()));
            object->setFrameWidth(number("frameWidth", 1));
            object->setFrameColor(color("frameColor", Qt::black));
            xml_.skipCurrentElement();
            break;
        }
        checkXml();
        // This must follow readCommon: besides recording the lines and geometry that are restored
        // before each fill call, setTemplateState copies the visibility just read as
        // templateVisible.
        object->setTemplateState(lines, object->geometry());
        return object;
    }

    void readCommon(ReportObject& object) {
        object.setGeometry(QRectF(number("x"), number("y"), number("width"), number("height")));
        object.setVisible(flag("visible", true));
        const QString role = attr("role").trimmed().toLower();
        if (role == u"frame")
            object.setRole(ObjectRole::Frame);
        else if (role == u"background")
            object.setRole(ObjectRole::Background);
        else if (!role.isEmpty() && role != u"content")
            fail(QStringLiteral("papel desconhecido \"%1\"").arg(role));
    }

    // defaultSize is 10 points for memos and 8 for barcodes; a size of 0 or below fails.
    void readFont(ReportObject& object, double defaultSize) {
        object.setFontFamily(attr("font", QStringLiteral("Arial")));
        object.setFontSize(number("size", defaultSize));
        if (object.fontSize() <= 0)
            fail(QStringLiteral("tamanho de fonte inválido"));
        object.setBold(flag("bold", false));
        object.setItalic(flag("italic", false));
    }

    void readFrame(ReportObject& object) {
        object.setFillColor(color("fill", QColor()));
        object.setFrame(frameSides());
        object.setFrameWidth(number("frameWidth", 1));
        object.setFrameColor(color("frameColor", Qt::black));
    }

    void readMemo(ReportObject& object) {
        readFont(object, 10);
        object.setFontColor(color("color", Qt::black));
        object.setAlignment(alignment());
        object.setWordWrap(flag("wordWrap", false));
        // 0, the default, keeps the text at its size and clips it; negative values fail.
        object.setMinFontSize(number("minSize", 0));
        if (object.minFontSize() < 0)
            fail(QStringLiteral("tamanho mínimo de fonte inválido"));
        object.setRotation(rotation());
        readFrame(object);
    }

    // Each <line> child becomes one entry, and an empty <line/> becomes an empty string;
    // readElementText leaves the reader on </line>, and the loop ends at the memo's end element.
    QStringList readLines() {
        QStringList lines;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"line")
                fail(QStringLiteral("elemento inesperado <%1> num memo").arg(xml_.name()));
            lines.append(xml_.readElementText());
        }
        return lines;
    }

    void readPicture(ReportObject& object) {
        const QString file = attr("file");
        // A relative path is joined to the template's folder, e.g. "logo.png" in /t/a.xml becomes
        // /t/logo.png; loadPicture only records the name.
        if (!file.isEmpty())
            object.loadPicture(QFileInfo(file).isAbsolute() ? file : folder_ + u'/' + file);
        object.setStretch(flag("stretch", true));
        object.setKeepAspect(flag("keepAspect", true));
        object.setCenter(flag("center", true));
        readFrame(object);
    }

    void readBarcode(ReportObject& object) {
        object.setBarcodeType(attr("type", QStringLiteral("Code128")));
        object.setShowText(flag("showText", false));
        readFont(object, 8);
        object.setRotation(rotation());
    }

    QXmlStreamReader xml_;
    QString fileName_;
    QString folder_;
};

} // namespace

// An unreadable file throws with the file name and the system's reason; otherwise the whole
// content goes to parse.
std::unique_ptr<ReportTemplate> ReportTemplate::load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("O modelo \"%1\" não pôde ser aberto: %2")
                              .arg(fileName, file.errorString()));
    return parse(file.readAll(), fileName);
}

std::unique_ptr<ReportTemplate> ReportTemplate::parse(const QByteArray& xml,
                                                      const QString& fileName) {
    return TemplateReader(xml, fileName).read();
}

const Band* ReportTemplate::band(BandKind kind) const {
    for (const Band& band : bands)
        if (band.kind == kind)
            return &band;
    return nullptr;
}

Band* ReportTemplate::band(BandKind kind) {
    return const_cast<Band*>(std::as_const(*this).band(kind));
}

// Two passes let an exact match win: with objects "Nome" then "NOME", finding "NOME" returns the
// second, while "nome" returns the first.
ReportObject* ReportTemplate::findObject(const QString& name) const {
    const auto all = objects();
    for (ReportObject* object : all)
        if (object->name() == name)
            return object;
    for (ReportObject* object : all)
        if (object->name().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    return nullptr;
}

std::vector<ReportObject*> ReportTemplate::objects() const {
    std::vector<ReportObject*> result;
    for (const Band& band : bands)
        for (const auto& object : band.objects)
            result.push_back(object.get());
    return result;
}

} // namespace klb
