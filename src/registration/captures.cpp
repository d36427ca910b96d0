// The photo and signature capture: the operator at the service's desk chooses a JPEG file, and its
// bytes go unchanged into the patient's photo or the signature picture that signed documents print.
#include "registration/captures.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/dbpool.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/replacefile.h"
#include "printing/dispatcher.h"
#include "registration/deskdocuments.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// Places and sizes as the desk's forms give them in twips, on a 96-dpi screen (15 twips a pixel).
constexpr int px(int twips)
{
    return twips / 15;
}

QString tableOf(PictureTable table)
{
    return table == PictureTable::PatientPhoto ? u"pasien_m"_s : u"fotottd_m"_s;
}

// One capture at a time: both windows stand for a single instance each, and an operator answers one
// dialog at a time.
bool &captureOpen()
{
    static bool open = false;
    return open;
}

[[noreturn]] void fail(const QString &reason)
{
    throw dispatch::PlainError(AppError::InvalidArgument, reason);
}

// The file the operator chooses; a null text when the dialog is cancelled. A name left empty is told
// and the dialog comes back.
QString chooseFile(QWidget *window)
{
    const dialogs::FileRequest request{u"Open Image File...."_s, QString(), u"Image Files (*.jpeg *.jpg)"_s};
    for (;;) {
        const QString name = dialogs::openFileName(request, window);
        if (name.isNull() || !name.isEmpty())
            return name;
        dialogs::message(u"Invalid filename or file not found."_s, u"Oops!"_s, dialogs::Icon::Warning,
                         dialogs::Buttons::Ok, window);
    }
}

QString databaseReason(const QSqlDatabase &db)
{
    const QSqlError error = db.lastError();
    return (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
}

// The bytes into the row's foto, on a connection of the capture's own: committed only when exactly
// that row changed, so a failure anywhere leaves the stored picture as it was. Then the stored bytes
// read back into "tmp_lumens.jpg", written under a temporary name and renamed when whole.
void store(PictureTable table, const QString &key, const QByteArray &bytes)
{
    dbpool::Lease lease = dbpool::acquire(Koneksi::strConn());
    QSqlDatabase db = lease.database();
    if (!db.transaction())
        throw AppError(AppError::InvalidArgument, u"the picture's transaction cannot begin: "_s + databaseReason(db));
    try {
        const QSqlQuery update = Koneksi::execOn(db, u"update %1 set foto = ? where id = ?"_s.arg(tableOf(table)), {bytes, key});
        if (update.numRowsAffected() != 1)
            fail(u"no row takes the picture"_s);
        if (!db.commit())
            throw AppError(AppError::InvalidArgument, u"the picture cannot be stored: "_s + databaseReason(db));
    } catch (...) {
        db.rollback();
        // A connection whose transaction failed is not handed to anyone else.
        db = QSqlDatabase();
        lease.discard();
        throw;
    }

    QSqlQuery stored = Koneksi::execOn(db, u"select foto from %1 where id = ?"_s.arg(tableOf(table)), {key});
    const QByteArray back = stored.next() ? stored.value(0).toByteArray() : QByteArray();
    if (!files::replaceFile(paths::driveFile(u"tmp_lumens.jpg"_s), back))
        fail(u"the picture is stored, but tmp_lumens.jpg cannot be written"_s);
}

} // namespace

CaptureWindow::CaptureWindow(PictureTable table, QWidget *parent) : QWidget(parent)
{
    setObjectName(table == PictureTable::PatientPhoto ? u"frmFoto"_s : u"frmFotoTTD"_s);
    setWindowTitle(u"Foto"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setGeometry(px(2415), px(3165), px(3630), px(4155));
    setFixedSize(px(3630), px(4155));

    m_image = new QLabel(this);
    m_image->setObjectName(u"Image1"_s);
    m_image->setGeometry(px(120), px(120), px(3375), px(3975));
    m_image->setAlignment(Qt::AlignCenter);

    // The buttons stand where the desk's form has them, outside what the window shows.
    const auto button = [this](const char *name, const QString &text, int x, int y) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(y), px(1455), px(495));
        return b;
    };
    button("cmdSimpanImage", u"Save"_s, 6600, 840);
    button("cmdLoad", u"Load"_s, 6600, 1440);
    m_cmdClear = button("cmdClear", u"Clear"_s, 6600, 2040);
    button("cmdSelectSave", u"Select File"_s, 2040, 4200);
    connect(m_cmdClear, &QPushButton::clicked, m_image, &QLabel::clear);
}

void CaptureWindow::showPicture(const QImage &picture)
{
    m_image->setPixmap(QPixmap::fromImage(picture).scaled(m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString capturePicture(PictureTable table, const QString &id)
{
    if (captureOpen())
        fail(u"a capture window is already open"_s);
    captureOpen() = true;
    const auto closed = qScopeGuard([] { captureOpen() = false; });
    Koneksi::ConnectionScope connection;

    // A photo belongs to a patient that exists; a signature row is made by the dispatcher beforehand.
    QString key = id;
    if (table == PictureTable::PatientPhoto) {
        key.clear();
        if (!id.isEmpty()) {
            const RowSet patient = Koneksi::ReadRs(u"select id from pasien_m where id = ?"_s, {id});
            if (!patient.isEmpty())
                key = patient.text(u"id"_s);
        }
    }

    CaptureWindow window(table);
    window.show();
    window.raise();
    const QString file = chooseFile(&window);
    if (file.isNull())
        return QString();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fail(u"the chosen file cannot be read"_s);
    const QByteArray bytes = in.readAll();
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        fail(u"the chosen file is no picture"_s);
    window.showPicture(picture);
    if (key.isEmpty())
        fail(u"no row takes the picture"_s);
    store(table, key, bytes);
    return u"DONE"_s;
}

namespace {

QString loadForm(PictureTable table, const QString &id)
{
    try {
        return capturePicture(table, id);
    } catch (const std::exception &e) {
        dispatch::reportFailure(e);
        return QString();
    }
}

const doc::Selector kCaptureReply{u""_s, u"nampil atuh!!"_s, u"mo@lumen & ubro"_s, {u"p1 to p3"_s}};

doc::Selector captureSelector(const char *text)
{
    doc::Selector selector = kCaptureReply;
    selector.text = QString::fromUtf8(text);
    return selector;
}

// A signature picture is stored into an existing row: the row is made first when the id has none.
// A failed read leads to the insert being tried; a failed insert still opens the capture.
void makeSignatureRow(const QString &id)
{
    bool exists = false;
    try {
        exists = !Koneksi::ReadRs(u"select id from fotottd_m where id = ?"_s, {id}).isEmpty();
    } catch (const std::exception &) {
    }
    if (exists)
        return;
    try {
        Koneksi::OpenRsForUpdate(u"insert into fotottd_m (id) values (?)"_s, {id});
    } catch (const std::exception &e) {
        dispatch::reportFailure(e);
    }
}

} // namespace

QString frmFoto::LoadForm(const QString &idPasien, const QString &, const QString &)
{
    return loadForm(PictureTable::PatientPhoto, idPasien);
}

QString frmFotoTTD::LoadForm(const QString &idFoto, const QString &, const QString &)
{
    return loadForm(PictureTable::Signature, idFoto);
}

QList<doc::Document> captures()
{
    return {
        {.function = u"frmFoto.LoadForm"_s,
         .args = {"idPasien", "p2", "p3"},
         .selectors = {captureSelector("simpan-foto-pasien")},
         .kind = doc::Kind::Custom,
         .custom = [](doc::PrintCall &call) { capturePicture(PictureTable::PatientPhoto, call.arg(u"idPasien"_s)); }},
        // A second capture while one waits for its operator answers at once, before any row is made.
        {.function = u"frmFotoTTD.LoadForm"_s,
         .args = {"idFoto", "p2", "p3"},
         .selectors = {captureSelector("simpan-foto-ttd")},
         .kind = doc::Kind::Custom,
         .custom =
             [](doc::PrintCall &call) {
                 if (captureOpen())
                     fail(u"a capture window is already open"_s);
                 makeSignatureRow(call.arg(u"idFoto"_s));
                 capturePicture(PictureTable::Signature, call.arg(u"idFoto"_s));
             }},
    };
}

} // namespace tallyhost::registration
