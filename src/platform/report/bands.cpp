#include "platform/report/bands.h"

#include "platform/report/barcode.h"
#include "platform/report/datasource.h"
#include "platform/report/datawalk.h"
#include "platform/report/textfit.h"
#include "platform/report/textformat.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <numeric>

namespace tallyhost::report {

namespace fill {

namespace {

constexpr double kEpsilon = 1e-6;
// A line laid out taller than its font's by less than this (painter units) is the font's own line.
constexpr double kTallerLine = 1;

// The handler's writes over the code's: what the handler set wins, the rest is the code's.
void overlaid(ObjectState &base, const ObjectState &top)
{
    if (top.source) {
        base.source = top.source;
        base.formula = top.formula;
    }
    if (top.text)
        base.text = top.text;
    if (top.suppress)
        base.suppress = top.suppress;
    if (top.strikeOut)
        base.strikeOut = top.strikeOut;
    if (top.picture)
        base.picture = top.picture;
}

// A line of a wrapped text without the blanks and line break it ends with.
QString trimmedLine(QString piece)
{
    while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
        piece.chop(1);
    return piece;
}

// Each line of a text wrapped at a width (a word wider than the line broken where the line ends), with
// its height as laid out: the height of the fonts the line really uses.
QList<GrownLine> wrapLines(const QString &text, const FontSpec &font, double widthUnits)
{
    QString prepared = text;
    prepared.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prepared.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QList<GrownLine> lines;
    for (const WrappedLine &line : wrappedLines(prepared, font, false, widthUnits))
        lines << GrownLine{trimmedLine(prepared.mid(line.start, line.length)), line.height};
    return lines;
}

} // namespace

QRectF itemRect(const PageItem &item)
{
    return std::visit([](const auto &i) -> QRectF {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
            return QRectF(i.line.p1(), i.line.p2()).normalized();
        else
            return i.rect;
    }, item);
}

void stretchDown(PageItem &item, double dy)
{
    if (auto *box = std::get_if<BoxItem>(&item)) {
        box->rect.setHeight(box->rect.height() + dy);
    } else if (auto *line = std::get_if<LineItem>(&item)) {
        if (line->line.y1() > line->line.y2())
            line->line.setP1(line->line.p1() + QPointF(0, dy));
        else
            line->line.setP2(line->line.p2() + QPointF(0, dy));
    }
}

void shiftItem(PageItem &item, double dx, double dy)
{
    std::visit([dx, dy](auto &i) {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
            i.line.translate(dx, dy);
        else
            i.rect.translate(dx, dy);
    }, item);
}

QImage BandFormatter::designPicture(const QString &file)
{
    // Pictures a design shows from its folder, read once and read again when the file changes.
    struct Cached {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    static QHash<QString, Cached> cache;
    const QString path = QFileInfo(file).isAbsolute() ? file : QFileInfo(m_report.design->fileName).dir().filePath(file);
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.exists() ? info.size() : -1;
    auto it = cache.find(path);
    if (it == cache.end() || it->modified != modified || it->size != size) {
        QImage image(path);
        if (image.isNull())
            m_log.miss(file, QStringLiteral("the design's picture cannot be read"));
        it = cache.insert(path, Cached{modified, size, image});
    }
    return it->image;
}

bool paperGrows(const Design &design)
{
    if (design.page.labels.enabled())
        return false;
    if (isSheet(design.page))
        return true;
    for (const SectionDesign &s : design.sections)
        if ((s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter) && !s.objects.isEmpty())
            return true;
    return false;
}

BandFormatter::BandFormatter(FillLog &log, Report::Private &report, DataSources &data, DataWalk &main)
    : m_log(log), m_report(report), m_data(data), m_bound(log, report, main), m_paperGrows(paperGrows(*report.design))
{
}

const ObjectState &BandObjects::stateOf(const ObjectDesign &object, ObjectState &scratch) const
{
    static const ObjectState unbound;
    const auto &bound = m_report.objects;
    auto base = bound.constFind(object.key);
    const ObjectState &state = base == bound.constEnd() ? unbound : *base;
    if (m_writes && !m_writes->isEmpty())
        if (auto it = m_writes->constFind(object.key); it != m_writes->constEnd()) {
            scratch = state;
            overlaid(scratch, *it);
            return scratch;
        }
    return state;
}

QVariant BandObjects::value(const QString &objectName, const Scope &asking) const
{
    const ObjectLocation *loc = m_report.findObject(objectName, false);
    if (!loc) {
        m_log.miss(objectName, QStringLiteral("the design has no object of that name; its value is empty"));
        return QVariant();
    }
    ObjectState scratch;
    const ObjectState &st = stateOf(*loc->object, scratch);
    if (st.text)
        return *st.text;
    if (loc->object->type == ObjectType::Text)
        return loc->object->text;
    const Formula &f = st.source ? st.formula : loc->object->formula;
    if (!f.isValid())
        return QVariant();
    DataWalk &record = &asking.record().body() == loc->body ? asking.record() : m_main;
    return &record == &asking.record() ? f.evaluate(asking) : f.evaluate(asking.over(record));
}

QString BandObjects::text(const Scope &scope, const ObjectDesign &o, bool *byPattern) const
{
    if (byPattern)
        *byPattern = false;
    ObjectState scratch;
    const ObjectState &st = stateOf(o, scratch);
    if (st.text)
        return *st.text;
    if (o.type == ObjectType::Text)
        return o.text;
    const Formula &f = st.source ? st.formula : o.formula;
    if (!f.isValid())
        return QString();
    const QString plain = f.plainColumn();
    if (!plain.isEmpty()) {
        bool missing = false;
        const QVariant v = scope.column(plain, &missing);
        if (missing)
            return QString();
        return v.isNull() ? o.nullText : textformat::formatted(v, o.numberFormat, o.dateFormat, byPattern);
    }
    const QVariant v = f.evaluate(scope);
    return v.isNull() ? o.nullText : textformat::formatted(v, o.numberFormat, o.dateFormat, byPattern);
}

Scope BandFormatter::scope(DataWalk &walk, const PageValues &page, PageReads &reads) const
{
    return Scope(m_log, m_report, walk, page, reads, m_bound);
}

const BandFormatter::Handlers &BandFormatter::handlersOf(const SectionDesign &section)
{
    auto it = m_handlers.find(&section);
    if (it == m_handlers.end())
        it = m_handlers.insert(&section, Handlers{registeredHandler(m_report.design->name, section.name),
                                                  m_report.handlers.value(section.key)});
    return *it;
}

void BandFormatter::addObject(const Scope &scope, const BandObjects &objects, const ObjectDesign &o, const ObjectState &state,
                              Band &band, Growth &growth)
{
    bool suppressed = state.suppress ? *state.suppress : o.suppress;
    if (!suppressed && o.suppressIf.isValid())
        suppressed = formulaTruth(o.suppressIf.evaluate(scope));
    if (suppressed)
        return;
    switch (o.type) {
    case ObjectType::Text:
    case ObjectType::Field: {
        TextRun t;
        t.rect = o.rect;
        // Composed (NFC): a letter and its accent as one character, as the fonts hold it, whichever
        // form the database or the handler gave; a letter that has no composed form keeps its marks.
        bool byPattern = false;
        t.text = objects.text(scope, o, &byPattern).normalized(QString::NormalizationForm_C);
        t.font = o.font;
        t.align = o.align;
        t.wordWrap = o.wordWrap;
        t.strikeOut = state.strikeOut ? *state.strikeOut : o.strikeOut;
        t.color = o.color;
        t.objectName = o.name;
        if (!t.text.isEmpty())
            addText(std::move(t), o, byPattern, band, growth);
        return;
    }
    case ObjectType::Picture:
        addPicture(o, state, band);
        return;
    case ObjectType::Line:
        band.items << LineItem{o.line, o.lineWidth, o.color, o.name};
        return;
    case ObjectType::Box:
        band.items << BoxItem{o.rect, o.lineWidth, o.color, o.fill, o.name};
        return;
    case ObjectType::Barcode:
        addBarcode(objects.text(scope, o), o, band);
        return;
    case ObjectType::Subreport:
        addSubreport(scope, o, band, growth);
        return;
    }
}

// A text as the design lays it out, when its box holds it: as one item. One that its box does not hold
// is fitted by the engine's one rule, whatever its design: a figure is set smaller on its line; any
// other text grows where its band can grow, as one item per line (so a page can break between its
// lines), and is otherwise wrapped and set smaller in its box, cut with "…" where even that fails.
void BandFormatter::addText(TextRun t, const ObjectDesign &o, bool byPattern, Band &band, Growth &growth)
{
    // Most texts are a plain line their box holds: they are told first, as cheaply as may be.
    if (painting::holdsAsPlainLine(t)) {
        band.items << t;
        return;
    }
    if (!painting::mayBeSimpleLine(t))
        t.shape = m_shapes.of(t, true);
    // A figure stands in a column beside others: its box holds it when it holds every digit's advance.
    const bool figure = isFigure(t.text, byPattern);
    if (figure ? painting::printsWithin(t) : holdsItsText(t)) {
        band.items << t;
        return;
    }
    if (figure) {
        fitFigure(t);
        if (!painting::mayBeSimpleLine(t))
            t.shape = m_shapes.of(t);
        band.items << t;
        return;
    }
    if (!m_paperGrows) {
        fitInBox(t, m_shapes);
        band.items << t;
        return;
    }
    if (!t.wordWrap) {
        t.wordWrap = true;
        t.shape = m_shapes.of(t, true);
    }
    const QList<GrownLine> lines = drawnAlone(t, grownLines(t));
    const QList<double> heights = lineHeights(t, lines);
    const double needed = std::accumulate(heights.begin(), heights.end(), 0.0);
    // Lines that the box holds after all (a word too wide for its line broken at the line's end) stand
    // in it as the design places its text; more grow the band.
    const double room = o.rect.height() - needed;
    double y = o.rect.y();
    if (room > 0 && (o.align & Qt::AlignBottom))
        y += room;
    else if (room > 0 && (o.align & Qt::AlignVCenter))
        y += room / 2;
    t.shape.reset();
    for (int i = 0; i < lines.size(); ++i) {
        TextRun line = t;
        line.text = lines.at(i).text;
        line.wordWrap = false;
        line.align = (o.align & Qt::AlignHorizontal_Mask) == Qt::AlignJustify
            ? Qt::AlignLeft | Qt::AlignTop : (o.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        line.rect = QRectF(o.rect.x(), y, o.rect.width(), heights.at(i));
        y += heights.at(i);
        // A line was measured as laid out, kerned: one the plain glyph advances would draw
        // wider than its box is drawn as laid out, never cut at its last letter.
        if (!painting::mayBeSimpleLine(line) || !painting::fitsItsBox(line))
            line.shape = m_shapes.of(line);
        // A line laid out a rounding taller than its font's line, which the lines' pitch keeps
        // (a face whose line has no gap, such as Courier New's), is no taller for its box: the
        // box holds it, or the drawing would cut the marks over its capitals.
        if (line.shape && line.shape->linesHeight > line.shape->size.height()
            && line.shape->linesHeight <= line.shape->size.height() + kTallerLine) {
            line.rect.setHeight(line.shape->linesHeight / painting::kUnitsPerMm);
            line.shape = m_shapes.of(line);
        }
        band.items << line;
    }
    if (room < -kEpsilon)
        growth << std::pair{o.rect, -room};
}

// Whether a text prints whole as its design lays it out. On paper that grows a text laid out over
// lines takes the room of all of them as they are measured for growing (blank ones too, a return as
// a line break), as it always has.
bool BandFormatter::holdsItsText(const TextRun &t)
{
    if (!painting::printsWhole(t))
        return false;
    if (!m_paperGrows || !t.wordWrap || (t.shape && t.shape->lines.size() <= 1 && !t.text.contains(u'\r')))
        return true;
    const QList<GrownLine> lines = grownLines(t);
    if (lines.size() <= 1)
        return true;
    const QList<double> heights = lineHeights(t, lines);
    return std::accumulate(heights.begin(), heights.end(), 0.0) <= t.rect.height() + kEpsilon;
}

// The heights of a text's lines: as the design's font sets its lines, or as the fonts a line really
// uses need (a name in a script the design's font lacks, drawn in a taller one), millimetres.
QList<double> BandFormatter::lineHeights(const TextRun &t, const QList<GrownLine> &lines)
{
    const QFontMetricsF metrics(painting::fontFor(t.font));
    QList<double> heights;
    heights.reserve(lines.size());
    for (const GrownLine &line : lines) {
        const double taller = line.height - metrics.height();
        heights << (metrics.lineSpacing() + (taller > kTallerLine ? taller : 0)) / painting::kUnitsPerMm;
    }
    return heights;
}

// The lines of a text that grows. A wrapped text measures by the very layout it is drawn with
// (kept on the text) when both break its lines alike: its words at the same places (no word wider than
// its line, which measuring would break inside the word), the same characters (no return or tab, which
// measuring reads as line breaks), the same font (not struck out), the same width (a box of some width
// at all).
QList<GrownLine> BandFormatter::grownLines(const TextRun &t)
{
    QList<GrownLine> lines;
    if (t.shape && !t.strikeOut && t.rect.width() * painting::kUnitsPerMm >= 1 && !t.text.contains(QLatin1Char('\r'))
        && !t.text.contains(QLatin1Char('\t'))) {
        for (const painting::TextShape::Line &line : t.shape->lines) {
            if (line.overflows) {
                lines.clear();
                break;
            }
            lines << GrownLine{trimmedLine(t.shape->laidOutText.mid(line.textStart, line.textLength)), line.height};
        }
    }
    if (lines.isEmpty())
        lines = wrapLines(t.text, t.font, t.rect.width() * painting::kUnitsPerMm);
    return lines;
}

// A grown text's lines as each is drawn: on its own. A line laid out within its whole text can come out
// narrower than the same line laid out alone (the shaper takes a run of one script in with the text
// around it, kerns across the line's end); one its box does not hold alone is wrapped again, alone,
// where it stands, until each line is one its box holds or one word that cannot be broken further.
QList<GrownLine> BandFormatter::drawnAlone(const TextRun &t, QList<GrownLine> lines)
{
    const double width = t.rect.width() * painting::kUnitsPerMm;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TextRun line = t;
        line.text = lines.at(i).text;
        line.wordWrap = false;
        line.shape.reset();
        // A plain line its font's own advances hold is placed by them; any other is drawn as laid out
        // alone, kerned. One a hair wider than its box is drawn clipped at the box, which cuts none of
        // its letters unless their ink reaches out further (a last letter of another script, whose
        // glyph stands past its advance).
        if (painting::mayBeSimpleLine(line) && painting::fitsItsBox(line))
            continue;
        line.rect.setHeight(lineHeights(t, {lines.at(i)}).constFirst()); // the line's own box, as it is drawn
        line.shape = m_shapes.of(line);
        const bool advanceFits = line.shape->linesWidth <= width + painting::kInkTolerance;
        if (advanceFits && painting::printsWhole(line))
            continue;
        // A line whose advance its box holds but not its letters' ink (a vowel sign that stands past
        // the last letter) is wrapped at the width that ink leaves.
        qreal wrapWidth = width;
        if (advanceFits && !line.shape->lines.isEmpty())
            wrapWidth = qMax<qreal>(1, 2 * width - painting::inkWidth(line.shape->lines.constFirst()));
        const QList<GrownLine> again = wrapLines(line.text, t.font, wrapWidth);
        if (again.size() <= 1)
            continue;
        lines.remove(i);
        for (qsizetype j = 0; j < again.size(); ++j)
            lines.insert(i + j, again.at(j));
        --i; // each piece is told again
    }
    return lines;
}

// A picture a handler set, else the design's own file; none when there is no image.
void BandFormatter::addPicture(const ObjectDesign &o, const ObjectState &state, Band &band)
{
    PictureItem p;
    p.rect = o.rect;
    p.keepAspect = o.keepAspect;
    p.objectName = o.name;
    if (state.picture)
        p.image = *state.picture;
    else if (!o.pictureFile.isEmpty())
        p.image = designPicture(o.pictureFile);
    if (!p.image.isNull())
        band.items << p;
}

void BandFormatter::addBarcode(const QString &value, const ObjectDesign &o, Band &band)
{
    if (value.isEmpty()) {
        // A record without a value (a null number) draws no bars; the desk should know why.
        m_log.note(o.name, QStringLiteral("barcode not drawn: no value"));
        return;
    }
    QString error;
    auto shape = barcode::shape(o.symbology, value, o.rect.size(), {o.showText, o.quietZones}, &error);
    if (!shape) {
        m_log.note(o.name, QStringLiteral("barcode not drawn: %1").arg(error));
        return;
    }
    band.items << BarcodeItem{o.rect, barcode::encodedValue(o.symbology, value), o.symbology, shape, o.name};
}

// The subreport's body over the rows it shows for this record, in its box; a body taller than the box
// grows the band.
void BandFormatter::addSubreport(const Scope &scope, const ObjectDesign &o, Band &band, Growth &growth)
{
    const SubreportDesign *sub = m_report.findSubreport(o.subreport, false);
    if (!sub)
        return;
    DataState &data = m_report.subData[sub->name.toLower()]; // subreports are few
    if (data.suppress.value_or(false))
        return;
    DataWalk walk(m_log, *sub, m_data.subreportRows(m_log, scope, o, data));
    const Scope inner = scope.over(walk);
    walk.prepare(inner);
    Band body = formatBody(inner);
    for (PageItem &item : body.items) {
        shiftItem(item, o.rect.x(), o.rect.y());
        band.items << item;
    }
    if (body.height > o.rect.height() + kEpsilon)
        growth << std::pair{o.rect, body.height - o.rect.height()};
}

bool BandFormatter::shows(const Scope &scope, const SectionDesign &s) const
{
    if (m_report.sectionSuppress.value(s.key, s.suppress))
        return false;
    if (s.suppressIf.isValid() && formulaTruth(s.suppressIf.evaluate(scope)))
        return false;
    if (s.showIf.isValid() && !formulaTruth(s.showIf.evaluate(scope)))
        return false;
    return true;
}

} // namespace fill

// What a handler works on: the section being formatted in its scope, and what it writes for this time.
class SectionFormat::Private {
public:
    Private(fill::FillLog &log, Report::Private &report, const SectionDesign &section)
        : log(log), report(report), section(section)
    {
    }

    fill::FillLog &log;
    Report::Private &report;
    const SectionDesign &section;
    fill::HandlerWrites writes;
    const fill::BandObjects *objects = nullptr; // the objects as this band sees them, with `writes`
    const fill::Scope *scope = nullptr;          // this band's scope
    bool suppressed = false;

    // The object a handler names, or null (a miss) when the design has none.
    const ObjectLocation *target(const QString &objectName)
    {
        const ObjectLocation *loc = report.findObject(objectName, false);
        if (!loc) {
            log.miss(objectName, QStringLiteral("a handler of section %1 names an object the design does not have").arg(section.name));
            return nullptr;
        }
        return loc;
    }
    // What a handler writes holds for its own section this time; an object of another section is
    // formatted with that section, where this write does not reach.
    ObjectState *writable(const QString &objectName)
    {
        const ObjectLocation *loc = target(objectName);
        if (!loc)
            return nullptr;
        if (loc->section != &section)
            log.miss(objectName, QStringLiteral("a handler of section %1 sets an object of section %2, which it does not format")
                                     .arg(section.name, loc->section->name));
        return &writes[objectName.toLower()];
    }
};

namespace fill {

Band BandFormatter::format(const Scope &scope, const SectionDesign &s)
{
    return shows(scope, s) ? content(scope, s) : Band();
}

Band BandFormatter::content(const Scope &scope, const SectionDesign &s)
{
    SectionFormat::Private fp(m_log, m_report, s);
    const BandObjects objects(m_log, m_report, m_bound.main(), &fp.writes);
    const Scope own = scope.with(objects);
    fp.objects = &objects;
    fp.scope = &own;
    for (const FormatHandler &handler : handlersOf(s)) {
        if (!handler)
            continue;
        SectionFormat format(&fp);
        try {
            handler(format);
        } catch (const std::exception &e) {
            m_log.note(s.name, QStringLiteral("format handler failed: %1").arg(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            m_log.note(s.name, QStringLiteral("format handler failed"));
        }
    }
    return fp.suppressed ? Band() : objectsOf(own, objects, s);
}

// The section's objects as items, each moved down by the growth of those above it.
Band BandFormatter::objectsOf(const Scope &scope, const BandObjects &objects, const SectionDesign &s)
{
    Band band;
    Growth growth;
    // The lowest content after growing: a field pushed down by a grown text takes the section's
    // room as much as the grown text does, so the next band never prints over it.
    double contentBottom = 0;
    // Boxes and upright lines, which frame what grows inside or beside them: their item, their place
    // in the design and how far they moved down.
    struct Frame {
        qsizetype item;
        QRectF rect;
        bool box;
        double shift;
    };
    QList<Frame> frames;
    // Every object is laid out first, in the design's order (which is the order they paint in);
    // the moves come after, from the top of the section down, so an object below a grown one moves
    // whether the design lists it before or after that one (a label listed ahead of its value).
    struct Placed {
        const ObjectDesign *design;
        qsizetype first;
        qsizetype end;
        Growth own;
    };
    QList<Placed> placed;
    placed.reserve(s.objects.size());
    for (const ObjectDesign &o : s.objects) {
        const qsizetype before = band.items.size();
        Growth own;
        ObjectState scratch;
        const ObjectState *state = &objects.stateOf(o, scratch);
        if (o.sectionSignature && !state->picture)
            if (const auto signature = m_report.sectionSignatures.constFind(s.key);
                signature != m_report.sectionSignatures.constEnd()) {
                if (state != &scratch)
                    scratch = *state;
                scratch.picture = *signature;
                state = &scratch;
            }
        addObject(scope, objects, o, *state, band, own);
        placed << Placed{&o, before, band.items.size(), std::move(own)};
    }
    QList<qsizetype> downwards(placed.size());
    std::iota(downwards.begin(), downwards.end(), 0);
    std::stable_sort(downwards.begin(), downwards.end(),
                     [&](qsizetype a, qsizetype b) { return placed[a].design->rect.top() < placed[b].design->rect.top(); });
    for (const qsizetype index : downwards) {
        const Placed &p = placed[index];
        const ObjectDesign &o = *p.design;
        // Objects below a grown object move down by how far its bottom moved: its growth and the
        // move of the object itself, so a text under two grown ones clears both. Places compare as
        // the design has them.
        double shift = 0;
        for (const auto &[rect, moved] : growth)
            if (o.rect.top() >= rect.bottom() - kEpsilon)
                shift = qMax(shift, moved);
        if (shift > 0)
            for (qsizetype i = p.first; i < p.end; ++i)
                shiftItem(band.items[i], 0, shift);
        double grownBy = 0;
        for (const auto &[rect, grown] : p.own) {
            grownBy = qMax(grownBy, grown);
            growth << std::pair{rect, shift + grown};
        }
        if (shift > 0 || grownBy > 0) {
            const double bottom = o.type == ObjectType::Line ? qMax(o.line.y1(), o.line.y2()) : o.rect.bottom();
            contentBottom = qMax(contentBottom, bottom + shift + grownBy);
        }
        const bool upright = o.type == ObjectType::Line && qAbs(o.line.dx()) < kEpsilon;
        if ((o.type == ObjectType::Box || upright) && p.end > p.first)
            frames << Frame{p.first, o.rect, o.type == ObjectType::Box, shift};
    }
    // A box holding a text that grew, and an upright line beside it (a table's rule between columns),
    // reach as far down as the text now does.
    for (const Frame &f : frames) {
        double moved = 0;
        for (const auto &[rect, by] : growth) {
            const bool spans = f.rect.top() <= rect.top() + kEpsilon && f.rect.bottom() >= rect.bottom() - kEpsilon;
            const bool holds = !f.box || (f.rect.left() <= rect.left() + kEpsilon && f.rect.right() >= rect.right() - kEpsilon);
            if (spans && holds)
                moved = qMax(moved, by);
        }
        if (moved > f.shift + kEpsilon)
            stretchDown(band.items[f.item], moved - f.shift);
    }
    double extra = contentBottom - s.height;
    for (const auto &[rect, moved] : growth)
        extra = qMax(extra, rect.bottom() + moved - s.height);
    band.height = s.height + qMax(0.0, extra);
    return band;
}

Band BandFormatter::formatBody(const Scope &scope)
{
    Band out;
    scope.record().walk([&](const SectionDesign &s) {
        Band b = format(scope, s);
        for (PageItem &item : b.items) {
            shiftItem(item, 0, out.height);
            out.items << item;
        }
        out.height += b.height;
    });
    return out;
}

} // namespace fill

// ---- SectionFormat ----

QString SectionFormat::sectionName() const
{
    return d->section.name;
}

int SectionFormat::pageNumber() const
{
    return d->scope->pageNumber();
}

QVariant SectionFormat::fieldValue(const QString &objectName) const
{
    return d->objects->value(objectName, *d->scope);
}

QVariant SectionFormat::columnValue(const QString &column) const
{
    bool missing = false;
    return d->scope->column(column, &missing);
}

QString SectionFormat::text(const QString &objectName) const
{
    const ObjectLocation *loc = d->target(objectName);
    return loc ? d->objects->text(*d->scope, *loc->object) : QString();
}

void SectionFormat::setText(const QString &objectName, const QString &text)
{
    if (ObjectState *state = d->writable(objectName))
        state->text = text;
}

void SectionFormat::setFormattedPicture(const QString &objectName, const QImage &picture)
{
    if (ObjectState *state = d->writable(objectName))
        state->picture = picture;
}

bool SectionFormat::loadPicture(const QString &objectName, const QString &fileName)
{
    // Read once per report: a preview laid out again shows what this print found.
    auto &files = d->report.pictureFiles;
    auto it = files.find(fileName);
    if (it == files.end()) {
        std::optional<QImage> image;
        QImage loaded;
        if (QFileInfo::exists(fileName) && loaded.load(fileName))
            image = loaded;
        it = files.insert(fileName, image);
    }
    if (!*it)
        return false;
    setFormattedPicture(objectName, **it);
    return true;
}

void SectionFormat::suppress()
{
    d->suppressed = true;
}

void SectionFormat::setObjectSuppressed(const QString &objectName, bool suppressed)
{
    if (ObjectState *state = d->writable(objectName))
        state->suppress = suppressed;
}

} // namespace tallyhost::report
