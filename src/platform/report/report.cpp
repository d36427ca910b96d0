#include "platform/report/report_p.h"

#include "platform/report/fill_p.h"

#include "platform/diaglog.h"
#include "platform/dialogs.h"

#include <QAtomicInt>
#include <QFile>
#include <QPageSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tallyhost::report {

namespace {

} // namespace

ConnectionLease openOdbcConnection(const QString &connectionText, QString *error)
{
    static QAtomicInt serial;
    const QString name = QStringLiteral("report-%1").arg(serial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connectionText);
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return nullptr;
        }
    }
    return ConnectionLease(new QSqlDatabase(QSqlDatabase::database(name, false)), [name](QSqlDatabase *db) {
        db->close();
        delete db;
        QSqlDatabase::removeDatabase(name);
    });
}

namespace {

ConnectionFactory &factory()
{
    static ConnectionFactory f;
    return f;
}

struct RegisteredHandler {
    QString section; // as registered
    FormatHandler handler;
};

QHash<QString, RegisteredHandler> &handlerRegistry()
{
    static QHash<QString, RegisteredHandler> registry;
    return registry;
}

QString handlerKey(const QString &design, const QString &section)
{
    return design.toLower() + QLatin1Char('/') + section.toLower();
}

QPageLayout layoutOf(const PageDesign &page)
{
    // QPageSize wants the portrait size; the orientation turns it.
    const bool landscape = page.orientation == QPageLayout::Landscape;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       page.orientation, page.margins, QPageLayout::Millimeter);
}

} // namespace

namespace {

std::optional<bool> &strictSetting()
{
    static std::optional<bool> strict;
    return strict;
}

} // namespace

void setStrictMode(bool strict)
{
    strictSetting() = strict;
}

bool strictMode()
{
    if (!strictSetting())
        strictSetting() = qEnvironmentVariable("TALLYHOST_STRICT_REPORTS") == QLatin1String("1");
    return *strictSetting();
}

void setConnectionFactory(ConnectionFactory f)
{
    factory() = std::move(f);
}

ConnectionLease openConnection(const QString &connectionText, QString *error)
{
    return factory() ? factory()(connectionText, error) : openOdbcConnection(connectionText, error);
}

namespace {

bool designHasSection(const Design &design, const QString &sectionName)
{
    auto inBody = [&sectionName](const BodyDesign &body) {
        for (const SectionDesign &s : body.sections)
            if (s.name.compare(sectionName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (inBody(design))
        return true;
    for (const SubreportDesign &sub : design.subreports)
        if (inBody(sub))
            return true;
    return false;
}

} // namespace

void registerFormatHandler(const QString &designName, const QString &sectionName, FormatHandler handler)
{
    const QString key = handlerKey(designName, sectionName);
    if (handlerRegistry().contains(key))
        throw HandlerError(QStringLiteral("%1: a handler for section %2 is registered twice").arg(designName, sectionName).toStdString());
    if (const std::shared_ptr<const Design> design = findDesignIfAny(designName); design && !designHasSection(*design, sectionName))
        throw HandlerError(QStringLiteral("%1: a handler is registered for section %2, which the design does not have")
                               .arg(designName, sectionName).toStdString());
    handlerRegistry().insert(key, RegisteredHandler{sectionName, std::move(handler)});
}

void unregisterFormatHandlers(const QString &designName)
{
    const QString prefix = designName.toLower() + QLatin1Char('/');
    for (auto it = handlerRegistry().begin(); it != handlerRegistry().end();)
        it = it.key().startsWith(prefix) ? handlerRegistry().erase(it) : std::next(it);
}

QStringList registeredSections(const QString &designName)
{
    const QString prefix = designName.toLower() + QLatin1Char('/');
    QStringList out;
    for (auto it = handlerRegistry().constBegin(); it != handlerRegistry().constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << it->section;
    out.sort();
    return out;
}

FormatHandler registeredHandler(const QString &designName, const QString &sectionName)
{
    return handlerRegistry().value(handlerKey(designName, sectionName)).handler;
}

// ---- Private ----

Report::Private::Private(std::shared_ptr<const Design> d) : design(std::move(d))
{
    auto index = [this](const BodyDesign &body) {
        for (const SectionDesign &s : body.sections) {
            sectionIndex.insert(s.name.toLower(), &s);
            for (const ObjectDesign &o : s.objects)
                objectIndex.insert(o.name.toLower(), ObjectLocation{&body, &s, &o});
        }
    };
    index(*design);
    for (const SubreportDesign &sub : design->subreports)
        index(sub);
    // A subreport whose objects all bind parent values is fetched record by record while the pages are
    // made; one also shown without them is read whole as well, with its command's own values.
    QHash<QString, bool> everyObjectBinds;
    for (const SectionDesign &s : design->sections)
        for (const ObjectDesign &o : s.objects)
            if (o.type == ObjectType::Subreport) {
                const QString key = o.subreport.toLower();
                everyObjectBinds[key] = everyObjectBinds.value(key, true) && !o.parameters.isEmpty();
            }
    for (auto it = everyObjectBinds.constBegin(); it != everyObjectBinds.constEnd(); ++it)
        if (it.value())
            subData[it.key()].perRecord = true;
    pageLayout = layoutOf(design->page);
    printDate = QDateTime::currentDateTime();
    // Handlers registered before the design could be read are checked now.
    for (const QString &section : registeredSections(design->name))
        if (!designHasSection(*design, section)) {
            const QString reason = QStringLiteral("a handler is registered for this section, which the design does not have");
            diaglog::failure(design->name, section, reason);
            bindingFaults << QStringLiteral("%1: %2: %3").arg(design->name, section, reason);
        }
}

void Report::Private::logMiss(const QString &what, const QString &name) const
{
    const QString reason = QStringLiteral("the design has no %1 of that name; skipped").arg(what);
    diaglog::failure(design->name, name, reason);
    bindingFaults << QStringLiteral("%1: %2: %3").arg(design->name, name, reason);
}

const ObjectLocation *Report::Private::findObject(const QString &name, bool log) const
{
    auto it = objectIndex.constFind(name.toLower());
    if (it == objectIndex.constEnd()) {
        if (log)
            logMiss(QStringLiteral("object"), name);
        return nullptr;
    }
    return &*it;
}

const SectionDesign *Report::Private::findSection(const QString &name, bool log) const
{
    const SectionDesign *s = sectionIndex.value(name.toLower());
    if (!s && log)
        logMiss(QStringLiteral("section"), name);
    return s;
}

const SubreportDesign *Report::Private::findSubreport(const QString &name, bool log) const
{
    // A subreport is named by its design name or by the subreport object that shows it.
    for (auto it = design->subreports.constBegin(); it != design->subreports.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return &*it;
    if (const ObjectLocation *loc = findObject(name, false); loc && loc->object->type == ObjectType::Subreport)
        return findSubreport(loc->object->subreport, log);
    if (log)
        logMiss(QStringLiteral("subreport"), name);
    return nullptr;
}

bool Report::Private::layout(QString *error)
{
    // A box raised by a handler while the pages are made shows once for the whole print.
    dialogs::OncePerScope once;
    QString reason;
    Pages made = fill::run(*this, &reason);
    if (!reason.isEmpty()) {
        lastError = reason;
        // The database's text may quote values; the log gets the kind of failure only.
        diaglog::failure(design->name, QStringLiteral("fill"), reason.section(QLatin1Char(':'), 0, 0));
        if (error)
            *error = reason;
        pages.reset();
        return false;
    }
    pages = PageModel(std::move(made));
    lastError.clear();
    return true;
}

// ---- Report ----

Report::Report(std::shared_ptr<const Design> design) : d(std::make_unique<Private>(std::move(design))) {}

Report::~Report() = default;

std::unique_ptr<Report> Report::fromDesign(const QString &designName)
{
    return std::make_unique<Report>(findDesign(designName));
}

QString Report::name() const
{
    return d->design->name;
}

const Design &Report::design() const
{
    return *d->design;
}

void Report::addCommand(const Command &command)
{
    d->main.command = command;
    d->main.rows.reset();
    d->main.fetched = false;
    d->invalidate();
}

void Report::setRows(const RowSet &rows)
{
    d->main.command.reset();
    d->main.rows = rows;
    d->main.fetched = true;
    d->invalidate();
}

void Report::setRecordCopies(int copies)
{
    d->recordCopies = qBound(1, copies, 32767);
    d->invalidate();
}

ReportObject Report::reportObject(const QString &name)
{
    if (!d->findObject(name))
        return ReportObject(nullptr, name);
    return ReportObject(this, name);
}

ReportSection Report::section(const QString &name)
{
    if (!d->findSection(name))
        return ReportSection(nullptr, name);
    return ReportSection(this, name);
}

bool Report::hasObject(const QString &name) const
{
    return d->findObject(name, false) != nullptr;
}

bool Report::hasSection(const QString &name) const
{
    return d->findSection(name, false) != nullptr;
}

ReportSubreport Report::subreport(const QString &name)
{
    const SubreportDesign *sub = d->findSubreport(name);
    if (!sub)
        return ReportSubreport(nullptr, name);
    return ReportSubreport(this, sub->name);
}

void Report::setText(const QString &objectName, const QString &text)
{
    reportObject(objectName).setText(text);
}

void Report::setDataSource(const QString &objectName, const QString &source)
{
    reportObject(objectName).setDataSource(source);
}

void Report::setParameterValue(const QString &formulaName, const QVariant &value)
{
    d->parameters.insert(formulaName.toLower(), value);
    d->invalidate();
}

bool Report::hasParameterValue(const QString &formulaName) const
{
    return d->parameters.contains(formulaName.toLower());
}

void Report::setSectionSignature(const QString &sectionName, const QImage &picture)
{
    if (!d->findSection(sectionName))
        return;
    if (picture.isNull())
        d->sectionSignatures.remove(sectionName.toLower());
    else
        d->sectionSignatures.insert(sectionName.toLower(), picture);
    d->invalidate();
}

bool Report::hasSectionSignature(const QString &sectionName) const
{
    return d->sectionSignatures.contains(sectionName.toLower());
}

void Report::setFormatHandler(const QString &sectionName, FormatHandler handler)
{
    if (!d->findSection(sectionName))
        return;
    d->handlers.insert(sectionName.toLower(), std::move(handler));
    d->invalidate();
}

QPageLayout Report::pageLayout() const
{
    return d->pageLayout;
}

void Report::setPageLayout(const QPageLayout &layout)
{
    if (!layout.isValid())
        return;
    d->pageLayout = layout;
    d->invalidate();
}

printing::PaperFeed Report::paperFeed() const
{
    return d->paperFeed;
}

void Report::setPaperFeed(const printing::PaperFeed &feed)
{
    d->paperFeed = feed; // how the paper is fed changes nothing on the pages
}

bool Report::fill(QString *error)
{
    if (d->pages)
        return true;
    return d->layout(error);
}

bool Report::isFilled() const
{
    return d->pages.has_value();
}

bool Report::relayout(QString *error)
{
    d->pages.reset();
    return d->layout(error);
}

PageModel Report::pages()
{
    QString ignored;
    if (!fill(&ignored))
        return PageModel();
    return *d->pages;
}

QString Report::lastError() const
{
    return d->lastError;
}

bool Report::exportPdf(const QString &fileName, QString *error)
{
    if (!fill(error))
        return false;
    return d->pages->writePdf(fileName, error);
}

bool Report::exportPng(const QString &folder, int dpi, QString *error)
{
    if (!fill(error))
        return false;
    return d->pages->writePng(folder, dpi, error);
}

// ---- handles ----

namespace {

ObjectState *stateOf(Report::Private &d, const QString &name)
{
    return &d.objects[name.toLower()];
}

std::optional<QImage> pictureFromBytes(const QByteArray &bytes)
{
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return std::nullopt;
    return image;
}

} // namespace

void ReportObject::setDataSource(const QString &source)
{
    if (!m_report)
        return;
    auto &d = *m_report->d;
    ObjectState *s = stateOf(d, m_name);
    QString error;
    Formula f = Formula::parse(source, &error);
    if (!f.isValid()) {
        const QString reason = QStringLiteral("data source not understood (%1); it prints empty").arg(error);
        diaglog::failure(d.design->name, m_name, reason);
        d.bindingFaults << QStringLiteral("%1: %2: %3").arg(d.design->name, m_name, reason);
    }
    s->source = source;
    s->formula = f;
    d.invalidate();
}

QString ReportObject::dataSource() const
{
    if (!m_report)
        return QString();
    auto &d = *m_report->d;
    const ObjectState *s = stateOf(d, m_name);
    if (s->source)
        return *s->source;
    const ObjectLocation *loc = d.findObject(m_name, false);
    return loc ? loc->object->source : QString();
}

void ReportObject::setText(const QString &text)
{
    if (!m_report)
        return;
    stateOf(*m_report->d, m_name)->text = text;
    m_report->d->invalidate();
}

QString ReportObject::text() const
{
    if (!m_report)
        return QString();
    auto &d = *m_report->d;
    const ObjectState *s = stateOf(d, m_name);
    if (s->text)
        return *s->text;
    const ObjectLocation *loc = d.findObject(m_name, false);
    return loc ? loc->object->text : QString();
}

void ReportObject::setSuppress(bool suppress)
{
    if (!m_report)
        return;
    stateOf(*m_report->d, m_name)->suppress = suppress;
    m_report->d->invalidate();
}

bool ReportObject::isSuppressed() const
{
    if (!m_report)
        return false;
    auto &d = *m_report->d;
    const ObjectState *s = stateOf(d, m_name);
    const ObjectLocation *loc = d.findObject(m_name, false);
    return s->suppress.value_or(loc && loc->object->suppress);
}

void ReportObject::setStrikeOut(bool strikeOut)
{
    if (!m_report)
        return;
    stateOf(*m_report->d, m_name)->strikeOut = strikeOut;
    m_report->d->invalidate();
}

void ReportObject::setFormattedPicture(const QImage &picture)
{
    if (!m_report)
        return;
    stateOf(*m_report->d, m_name)->picture = picture;
    m_report->d->invalidate();
}

bool ReportObject::setPictureBytes(const QByteArray &bytes)
{
    if (!m_report)
        return false;
    const std::optional<QImage> image = pictureFromBytes(bytes);
    if (!image) {
        diaglog::failure(m_report->d->design->name, m_name, QStringLiteral("the picture bytes are no picture"));
        return false;
    }
    setFormattedPicture(*image);
    return true;
}

bool ReportObject::setPictureFile(const QString &fileName)
{
    if (!m_report)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return setPictureBytes(file.readAll());
}

void ReportSection::setSuppress(bool suppress)
{
    if (!m_report)
        return;
    m_report->d->sectionSuppress.insert(m_name.toLower(), suppress);
    m_report->d->invalidate();
}

bool ReportSection::isSuppressed() const
{
    if (!m_report)
        return false;
    const SectionDesign *s = m_report->d->findSection(m_name, false);
    return m_report->d->sectionSuppress.value(m_name.toLower(), s && s->suppress);
}

ReportObject ReportSection::reportObject(const QString &name) const
{
    if (!m_report)
        return ReportObject(nullptr, name);
    const ObjectLocation *loc = m_report->d->findObject(name, false);
    if (!loc || loc->section->name.compare(m_name, Qt::CaseInsensitive) != 0) {
        m_report->d->logMiss(QStringLiteral("object in section ") + m_name, name);
        return ReportObject(nullptr, name);
    }
    return ReportObject(m_report, name);
}

void ReportSubreport::addCommand(const Command &command)
{
    if (!m_report)
        return;
    DataState &data = m_report->d->subData[m_name.toLower()];
    data.command = command;
    data.rows.reset();
    data.recordRows.clear();
    data.fetched = false;
    m_report->d->invalidate();
}

void ReportSubreport::setRows(const RowSet &rows)
{
    if (!m_report)
        return;
    DataState &data = m_report->d->subData[m_name.toLower()];
    data.command.reset();
    data.recordRows.clear();
    data.rows = rows;
    data.fetched = true;
    m_report->d->invalidate();
}

void ReportSubreport::setSuppress(bool suppress)
{
    if (!m_report)
        return;
    m_report->d->subData[m_name.toLower()].suppress = suppress;
    m_report->d->invalidate();
}

} // namespace tallyhost::report
