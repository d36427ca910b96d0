#include "generator.h"

#include "platform/report/designstyle.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tallyhost::progressnotes {

namespace {

constexpr int kEntriesPerTable = 24;
constexpr double kWidth = 190;    // the body of an A4 page between 10 mm margins
constexpr double kRowHeight = 4.4;
constexpr double kRowStep = 5;

[[noreturn]] void fail(const QString &reason)
{
    throw GeneratorError(reason);
}

// ---- the input ----------------------------------------------------------------------------------

struct Route {
    int table = 0;  // 1 to 8
    int entry = 0;  // 0 to 23
    qint64 first = 0;
    qint64 last = 0;
};

struct Layout {
    QString window;
    QString design;
    QString title;
    QString code;
    QList<int> forms;
    QList<int> tables;        // the tables whose sections the design has
    QList<int> routedTables;  // the tables the print routes rows into
    QStringList fields;       // the role of each field id of an entry, in id order
    QList<QStringList> rows;  // the body rows of an entry, by role
    QList<Route> routes;      // in the order the print tests them
};

struct Input {
    QList<QStringList> tables; // table t (from 1) is tables[t - 1]: 24 section names
    QHash<QString, QString> fixed;
    QList<Layout> layouts;
};

qint64 whole(const QJsonValue &v, const QString &where)
{
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d != std::floor(d))
        fail(QStringLiteral("%1: a whole number is needed").arg(where));
    return qint64(d);
}

QString text(const QJsonObject &o, const char *key, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString() || v.toString().isEmpty())
        fail(QStringLiteral("%1: \"%2\" is a text").arg(where, QLatin1String(key)));
    return v.toString();
}

QList<int> numbers(const QJsonValue &v, const QString &where)
{
    if (!v.isArray())
        fail(QStringLiteral("%1: a list of numbers is needed").arg(where));
    QList<int> out;
    for (const QJsonValue &item : v.toArray())
        out << int(whole(item, where));
    return out;
}

QStringList texts(const QJsonValue &v, const QString &where)
{
    if (!v.isArray())
        fail(QStringLiteral("%1: a list of texts is needed").arg(where));
    QStringList out;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString())
            fail(QStringLiteral("%1: a list of texts is needed").arg(where));
        out << item.toString();
    }
    return out;
}

// A table is section numbers and [first, last] runs of them.
QStringList sectionTable(const QJsonValue &v, int table)
{
    const QString where = QStringLiteral("section table %1").arg(table);
    if (!v.isArray())
        fail(QStringLiteral("%1: a list of section numbers and [first, last] runs").arg(where));
    QStringList names;
    for (const QJsonValue &item : v.toArray()) {
        qint64 from = 0, to = 0;
        if (item.isArray()) {
            const QJsonArray run = item.toArray();
            if (run.size() != 2)
                fail(QStringLiteral("%1: a run is [first, last]").arg(where));
            from = whole(run.at(0), where);
            to = whole(run.at(1), where);
        } else {
            from = to = whole(item, where);
        }
        if (from > to)
            fail(QStringLiteral("%1: a run's first number is above its last").arg(where));
        for (qint64 n = from; n <= to; ++n)
            names << QStringLiteral("Section%1").arg(n);
    }
    if (names.size() != kEntriesPerTable)
        fail(QStringLiteral("%1 has %2 sections, not %3").arg(where).arg(names.size()).arg(kEntriesPerTable));
    return names;
}

Layout layout(const QJsonObject &o, int index, const Input &input)
{
    Layout l;
    const QString where = QStringLiteral("layout %1").arg(index + 1);
    l.window = text(o, "window", where);
    l.design = text(o, "design", where);
    l.title = text(o, "title", where);
    l.code = text(o, "code", where);
    l.forms = numbers(o.value(QStringLiteral("forms")), where + QStringLiteral(", forms"));
    l.tables = numbers(o.value(QStringLiteral("tables")), where + QStringLiteral(", tables"));
    l.routedTables = numbers(o.value(QStringLiteral("routedTables")), where + QStringLiteral(", routedTables"));
    for (int t : l.tables + l.routedTables)
        if (t < 1 || t > int(input.tables.size()))
            fail(QStringLiteral("%1: there is no section table %2").arg(where).arg(t));
    for (int t : l.routedTables)
        if (!l.tables.contains(t))
            fail(QStringLiteral("%1: routes into table %2, whose sections the design does not have").arg(where).arg(t));
    l.fields = texts(o.value(QStringLiteral("fields")), where + QStringLiteral(", fields"));
    for (const QJsonValue &row : o.value(QStringLiteral("rows")).toArray())
        l.rows << texts(row, where + QStringLiteral(", rows"));
    QStringList placed{QStringLiteral("time"), QStringLiteral("profession"), QStringLiteral("signer"),
                       QStringLiteral("verified"), QStringLiteral("dpjp")};
    for (const QStringList &row : std::as_const(l.rows)) {
        if (row.isEmpty() || row.size() > 2)
            fail(QStringLiteral("%1: a row holds one or two fields").arg(where));
        placed += row;
    }
    for (const QString &role : std::as_const(l.fields)) {
        if (!placed.contains(role))
            fail(QStringLiteral("%1: the field \"%2\" has no place in an entry").arg(where, role));
        if (l.fields.count(role) != 1)
            fail(QStringLiteral("%1: the field \"%2\" is named twice").arg(where, role));
    }
    for (const QString &role : {QStringLiteral("time"), QStringLiteral("profession"), QStringLiteral("signer")})
        if (!l.fields.contains(role))
            fail(QStringLiteral("%1: an entry needs the field \"%2\"").arg(where, role));

    // Runs of routes: entry k from the first of the run on gets `ids` field ids from first + step·k'.
    for (const QJsonValue &item : o.value(QStringLiteral("routes")).toArray()) {
        const QJsonObject r = item.toObject();
        const int table = int(whole(r.value(QStringLiteral("table")), where));
        const QJsonArray entries = r.value(QStringLiteral("entries")).toArray();
        const qint64 first = whole(r.value(QStringLiteral("first")), where);
        const qint64 ids = whole(r.value(QStringLiteral("ids")), where);
        const qint64 step = r.contains(QStringLiteral("step")) ? whole(r.value(QStringLiteral("step")), where) : ids;
        if (!l.routedTables.contains(table))
            fail(QStringLiteral("%1: a route into table %2, which it does not route into").arg(where).arg(table));
        if (entries.size() != 2 || ids < 1)
            fail(QStringLiteral("%1: a run names [first entry, last entry] and how many ids each takes").arg(where));
        const qint64 from = whole(entries.at(0), where), to = whole(entries.at(1), where);
        if (from > to || to >= kEntriesPerTable)
            fail(QStringLiteral("%1: entries run from 0 to %2").arg(where).arg(kEntriesPerTable - 1));
        for (qint64 k = from; k <= to; ++k) {
            const qint64 start = first + step * (k - from);
            l.routes << Route{table, int(k), start, start + ids - 1};
        }
    }
    // The order the print tests them: by table, by entry, each entry's ranges in id order.
    std::sort(l.routes.begin(), l.routes.end(), [](const Route &a, const Route &b) {
        return std::tie(a.table, a.entry, a.first) < std::tie(b.table, b.entry, b.first);
    });
    QList<Route> byId = l.routes;
    std::sort(byId.begin(), byId.end(), [](const Route &a, const Route &b) { return a.first < b.first; });
    for (qsizetype i = 1; i < byId.size(); ++i)
        if (byId.at(i).first <= byId.at(i - 1).last)
            fail(QStringLiteral("%1: field id %2 is routed twice").arg(where).arg(byId.at(i).first));
    QMap<std::pair<int, int>, qint64> counts;
    for (const Route &r : std::as_const(l.routes))
        counts[{r.table, r.entry}] += r.last - r.first + 1;
    for (int t : std::as_const(l.routedTables))
        for (int k = 0; k < kEntriesPerTable; ++k)
            if (counts.value({t, k}) != l.fields.size())
                fail(QStringLiteral("%1: entry %2 of table %3 gets %4 field ids, not one for each of its %5 fields")
                         .arg(where).arg(k).arg(t).arg(counts.value({t, k})).arg(l.fields.size()));
    return l;
}

Input readInput(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject())
        fail(QStringLiteral("the input is no JSON object: %1").arg(error.errorString()));
    const QJsonObject o = doc.object();
    Input in;
    int t = 0;
    QSet<QString> seen;
    for (const QJsonValue &table : o.value(QStringLiteral("sectionTables")).toArray()) {
        in.tables << sectionTable(table, ++t);
        for (const QString &name : in.tables.last()) {
            if (seen.contains(name))
                fail(QStringLiteral("%1 is in the section tables twice").arg(name));
            seen.insert(name);
        }
    }
    const QJsonObject fixed = o.value(QStringLiteral("fixedSections")).toObject();
    for (const char *kind : {"reportHeader", "pageHeader", "reportFooter", "pageFooter"}) {
        const QString name = text(fixed, kind, QStringLiteral("fixedSections"));
        if (seen.contains(name))
            fail(QStringLiteral("%1 is a fixed section and in a section table").arg(name));
        in.fixed.insert(QLatin1String(kind), name);
    }
    int index = 0;
    for (const QJsonValue &l : o.value(QStringLiteral("layouts")).toArray())
        in.layouts << layout(l.toObject(), index++, in);
    return in;
}

// ---- the designs --------------------------------------------------------------------------------

QJsonObject font(double size, bool bold = false, bool italic = false)
{
    QJsonObject f{{QStringLiteral("size"), size}};
    if (bold)
        f.insert(QStringLiteral("bold"), true);
    if (italic)
        f.insert(QStringLiteral("italic"), true);
    return f;
}

QJsonObject placed(const QString &name, const char *type, double x, double y, double w, double h)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("x"), x},
            {QStringLiteral("y"), y}, {QStringLiteral("width"), w}, {QStringLiteral("height"), h}};
}

QJsonObject label(const QString &name, double x, double y, double w, double h, const QString &caption, const QJsonObject &f,
                  const char *align = nullptr)
{
    QJsonObject o = placed(name, "text", x, y, w, h);
    o.insert(QStringLiteral("text"), caption);
    o.insert(QStringLiteral("font"), f);
    if (align)
        o.insert(QStringLiteral("align"), QLatin1String(align));
    return o;
}

// A text the print fills; wrapped ones lay a value out over lines (one too long for its box grows
// and pushes what lies below it down, as every text does).
QJsonObject value(const QString &name, double x, double y, double w, double h, const QJsonObject &f, bool wraps,
                  const char *align = nullptr)
{
    QJsonObject o = label(name, x, y, w, h, QString(), f, align);
    if (wraps)
        o.insert(QStringLiteral("wordWrap"), true);
    return o;
}

QJsonObject line(const QString &name, double y, double width)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), QStringLiteral("line")}, {QStringLiteral("x"), 0},
            {QStringLiteral("y"), y}, {QStringLiteral("x2"), kWidth}, {QStringLiteral("y2"), y},
            {QStringLiteral("lineWidth"), width}};
}

QJsonObject signaturePicture(const QString &section, double x, double y)
{
    QJsonObject o = placed(QStringLiteral("picTtd") + section, "picture", x, y, 30, 11);
    o.insert(QStringLiteral("sectionSignature"), true);
    return o;
}

QJsonObject section(const QString &name, const char *kind, double height, const QJsonArray &objects)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("kind"), QLatin1String(kind)},
            {QStringLiteral("height"), std::round(height * 10) / 10}, {QStringLiteral("objects"), objects}};
}

// The hospital's heading, the patient and the visit, and the note's title.
QJsonObject reportHeader(const Input &in, const Layout &l)
{
    const QString s = in.fixed.value(QStringLiteral("reportHeader"));
    QJsonArray objects{QJsonObject{{QStringLiteral("include"), QStringLiteral("emr-letterhead-profile")}}};
    QJsonObject box = placed(QStringLiteral("Box%1_1").arg(s), "box", 126, 0, 64, 29.6);
    box.insert(QStringLiteral("lineWidth"), 0.3);
    objects << box;
    const std::pair<const char *, const char *> rows[] = {
        {"No. RM", "nocm"}, {"Nama", "namapasien"}, {"Jenis Kelamin", "jk"},
        {"Tgl. Lahir", "tgllahir"}, {"Tgl. Masuk", "tglregistrasi"}, {"Ruangan", "namaruangan"},
    };
    int n = 1;
    double y = 1;
    for (const auto &[caption, column] : rows) {
        objects << label(QStringLiteral("Text%1_%2").arg(s).arg(++n), 128, y, 21, 4.4, QLatin1String(caption), font(7.5));
        objects << label(QStringLiteral("Text%1_%2").arg(s).arg(++n), 149, y, 2, 4.4, QStringLiteral(":"), font(7.5));
        QJsonObject field = placed(QStringLiteral("fld") + QLatin1String(column), "field", 151, y, 38, 4.4);
        field.insert(QStringLiteral("source"), QStringLiteral("{ado.%1}").arg(QLatin1String(column)));
        field.insert(QStringLiteral("nullText"), QStringLiteral("-"));
        const bool name = QLatin1String(column) == QLatin1String("namapasien");
        field.insert(QStringLiteral("font"), font(7.5, name));
        // A long name wraps in the box, which grows with it and pushes the rows under it down.
        if (name)
            field.insert(QStringLiteral("wordWrap"), true);
        objects << field;
        y += 4.6;
    }
    objects << line(QStringLiteral("Line%1_%2").arg(s).arg(++n), 30.6, 0.6);
    objects << line(QStringLiteral("Line%1_%2").arg(s).arg(++n), 31.4, 0.2);
    objects << label(QStringLiteral("Text%1_%2").arg(s).arg(++n), 0, 32.6, kWidth, 5.6, l.title, font(10.5, true), "center");
    objects << label(QStringLiteral("Text%1_%2").arg(s).arg(++n), 150, 38.4, 40, 3.6, l.code, font(7, false, true), "right");
    QJsonObject overflow = value(QStringLiteral("txtOverflow") + s, 1, 42.2, 188, 3.8, font(7.5, false, true), true);
    objects << overflow;
    return section(s, "reportHeader", 46.4, objects);
}

// On the pages after the first: whose note this is, the line every patient's document carries, under
// the note's own name.
QJsonObject pageHeader(const Input &in)
{
    const QString s = in.fixed.value(QStringLiteral("pageHeader"));
    const QJsonObject who{{QStringLiteral("name"), QStringLiteral("fldIdentitas") + s},
                          {QStringLiteral("source"),
                           QStringLiteral("\"CPPT Rawat Inap (lanjutan)   \" & {ado.namapasien} & \"   No. RM \" & {ado.nocm}")}};
    const QJsonObject rule{{QStringLiteral("name"), QStringLiteral("Line%1_1").arg(s)}};
    return {{QStringLiteral("name"), s}, {QStringLiteral("include"), QStringLiteral("patient-continued")},
            {QStringLiteral("overrides"), QJsonObject{{QStringLiteral("fldLanjutan"), who}, {QStringLiteral("linLanjutan"), rule}}}};
}

QJsonObject reportFooter(const Input &in)
{
    const QString s = in.fixed.value(QStringLiteral("reportFooter"));
    return section(s, "reportFooter", 6,
                   {line(QStringLiteral("Line%1_1").arg(s), 0.5, 0.4),
                    label(QStringLiteral("Text%1_2").arg(s), 0, 1.5, kWidth, 4,
                          QStringLiteral("Catatan yang tidak berisi tidak dicetak.   PPA: Profesional Pemberi Asuhan.   "
                                         "DPJP: Dokter Penanggung Jawab Pelayanan."),
                          font(7, false, true))});
}

QJsonObject pageFooter(const Input &in)
{
    return {{QStringLiteral("name"), in.fixed.value(QStringLiteral("pageFooter"))}, {QStringLiteral("include"), QStringLiteral("pagefooter")}};
}

// One entry of the note: its time, profession and writer on a shaded bar, its rows of notes, then the
// verification and the signature; the section's overflow list at its foot. Where a field stands is
// the layout's; what it is called is its own: each value's label ("cap" and the field id) gets the
// caption of the row that fills it, so a form that orders its fields otherwise prints each value
// under its own name.
QJsonObject entrySection(const Layout &l, const QString &s, const QList<qint64> &ids)
{
    QHash<QString, qint64> idOf; // role -> field id
    for (qsizetype i = 0; i < ids.size(); ++i)
        idOf.insert(l.fields.at(i), ids.at(i));
    const auto object = [&](const QString &role) { return QStringLiteral("txt%1").arg(idOf.value(role)); };
    const auto caption = [&](const QString &role) { return QStringLiteral("cap%1").arg(idOf.value(role)); };
    const auto has = [&](const char *role) { return idOf.contains(QLatin1String(role)); };
    int n = 0;
    const auto next = [&](const char *kind) { return QStringLiteral("%1%2_%3").arg(QLatin1String(kind), s).arg(++n); };

    QJsonArray objects;
    QJsonObject bar = placed(next("Box"), "box", 0, 0, kWidth, 5);
    bar.insert(QStringLiteral("fill"), QStringLiteral("#ececec"));
    bar.insert(QStringLiteral("lineWidth"), 0.2);
    objects << bar;
    objects << value(caption(QStringLiteral("time")), 1.5, 0.5, 21, 4, font(8), false);
    objects << value(object(QStringLiteral("time")), 22.5, 0.5, 33, 4, font(8, true), false);
    // A profession or a writer's name longer than its place wraps there, and the bar grows with it.
    objects << value(caption(QStringLiteral("profession")), 57, 0.5, 20, 4, font(8), false);
    objects << value(object(QStringLiteral("profession")), 77, 0.5, 30, 4, font(8, true), true);
    objects << value(caption(QStringLiteral("signer")), 108, 0.5, 20, 4, font(8), false);
    objects << value(object(QStringLiteral("signer")), 128, 0.5, 61, 4, font(8), true);

    double y = 6;
    for (const QStringList &row : l.rows) {
        const double cell = 188.0 / row.size();
        // A caption longer than its column wraps under itself; a gap keeps it from the value.
        const double labelWidth = row.size() == 1 ? 24 : 21;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const QString role = row.at(i);
            const double x = 1 + cell * i;
            objects << value(caption(role), x, y, labelWidth, kRowHeight, font(8, true), true);
            objects << value(object(role), x + labelWidth + 1, y, cell - labelWidth - 2, kRowHeight, font(8), true);
        }
        y += kRowStep;
    }

    const double foot = y + 0.5;
    if (has("verified")) {
        objects << value(caption(QStringLiteral("verified")), 1, foot, 34, 4, font(7.5), false);
        objects << value(object(QStringLiteral("verified")), 35, foot, 40, 4, font(7.5, true), false);
    }
    if (has("dpjp")) {
        objects << value(caption(QStringLiteral("dpjp")), 1, foot + 4, 34, 4, font(7.5), false);
        objects << value(object(QStringLiteral("dpjp")), 35, foot + 4, 72, 4, font(7.5, true), true);
    }
    // The signature and, beside it, the name and licence number of whoever it belongs to.
    objects << signaturePicture(s, 112, foot);
    objects << value(QStringLiteral("sip") + s, 143, foot + 1, 46, 3.2, font(7), true);
    const double overflow = foot + 11.5;
    objects << value(QStringLiteral("txtOverflow") + s, 1, overflow, 188, 3.6, font(7, false, true), true);
    QJsonObject entry = section(s, "detail", overflow + 3.8, objects);
    entry.insert(QStringLiteral("keepTogether"), true);
    return entry;
}

// A section of the other layout's tables: it is in the design with its signature picture, and this
// layout's print never fills it.
QJsonObject unroutedSection(const QString &s)
{
    QJsonObject unused = section(s, "detail", 12, {signaturePicture(s, 112, 0.5)});
    unused.insert(QStringLiteral("suppress"), true);
    return unused;
}

QByteArray design(const Input &in, const Layout &l)
{
    QMap<std::pair<int, int>, QList<qint64>> idsOf;
    for (const Route &r : l.routes)
        for (qint64 id = r.first; id <= r.last; ++id)
            idsOf[{r.table, r.entry}] << id;
    QJsonArray sections{reportHeader(in, l), pageHeader(in)};
    for (int t : l.tables)
        for (int k = 0; k < kEntriesPerTable; ++k) {
            const QString name = in.tables.at(t - 1).at(k);
            sections << (l.routedTables.contains(t) ? entrySection(l, name, idsOf.value({t, k})) : unroutedSection(name));
        }
    sections << reportFooter(in) << pageFooter(in);
    const QJsonObject d{
        {QStringLiteral("name"), l.design},
        {QStringLiteral("page"), QJsonObject{{QStringLiteral("paper"), QStringLiteral("A4")},
                                             {QStringLiteral("orientation"), QStringLiteral("portrait")},
                                             {QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), 10}, {QStringLiteral("top"), 10},
                                                                                     {QStringLiteral("right"), 10}, {QStringLiteral("bottom"), 10}}}}},
        {QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), QStringLiteral("Arial")}, {QStringLiteral("size"), 8}}},
        {QStringLiteral("sections"), sections},
    };
    return report::styledDesign(d);
}

// ---- the descriptions ---------------------------------------------------------------------------

QString quoted(const QString &s)
{
    const QByteArray json = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// The form description: the window, the header, the routed type rules, one route a line (lowest id,
// highest id, section, in the order the print tests them) and the section signer.
QByteArray description(const Input &in, const Layout &l)
{
    QStringList forms;
    for (int f : l.forms)
        forms << QString::number(f);
    QStringList routes;
    for (const Route &r : l.routes)
        routes << QStringLiteral("    {\"ids\": [[%1, %2]], \"section\": \"%3\"}")
                      .arg(r.first).arg(r.last).arg(in.tables.at(r.table - 1).at(r.entry));
    const QString comment = QStringLiteral(
        "Inpatient integrated progress notes on %1: every entry a section, its rows routed by field id; the last signer "
        "with a picture signs the entry, and an entry no row wrote into is left out. Written by "
        "build/tallyhost-progress-notes from %2; change that file, not this one.").arg(l.design, inputPath());
    QString out;
    out += QStringLiteral("{\n");
    out += QStringLiteral("  \"comment\": %1,\n").arg(quoted(comment));
    out += QStringLiteral("  \"window\": %1,\n").arg(quoted(l.window));
    out += QStringLiteral("  \"caption\": \"Velmora\",\n");
    out += QStringLiteral("  \"design\": %1,\n").arg(quoted(l.design));
    out += QStringLiteral("  \"forms\": [%1],\n").arg(forms.join(QStringLiteral(", ")));
    out += QStringLiteral("  \"arguments\": [\"nocm\", \"visit\", \"emr\", \"view\"],\n");
    out += QStringLiteral("  \"preselectedPrinter\": \"perUser\",\n");
    out += QStringLiteral("  \"header\": {\"kind\": \"visit\", \"fields\": [\"nocm\", \"namapasien\", \"jk\", \"tgllahir\", "
                          "\"tglregistrasi\", \"namaruangan\"], \"texts\": \"none\"},\n");
    out += QStringLiteral("  \"skip\": [],\n");
    // Each value writes its row's caption into its label beside it (an empty one prints no label either).
    out += QStringLiteral("  \"types\": {\"from\": \"routed\", \"captions\": \"cap{id}\"},\n");
    out += QStringLiteral("  \"emptySections\": \"hidden\",\n");
    out += QStringLiteral("  \"routing\": [\n%1\n  ],\n").arg(routes.join(QStringLiteral(",\n")));
    out += QStringLiteral("  \"signers\": [{\"routed\": true, \"licence\": \"nameAndNosip\", \"licenceObject\": \"sip{section}\", "
                          "\"picture\": \"{section}\"}]\n");
    out += QStringLiteral("}\n");
    return out.toUtf8();
}

} // namespace

QList<GeneratedFile> generate(const QByteArray &json)
{
    const Input in = readInput(json);
    QList<GeneratedFile> files;
    for (const Layout &l : in.layouts) {
        files << GeneratedFile{QStringLiteral("src/medical_records/forms/%1.json").arg(l.window), description(in, l)};
        files << GeneratedFile{QStringLiteral("reports/%1.json").arg(l.design), design(in, l)};
    }
    return files;
}

} // namespace tallyhost::progressnotes
