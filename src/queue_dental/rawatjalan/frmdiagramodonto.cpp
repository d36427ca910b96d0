#include "queue_dental/rawatjalan/frmdiagramodonto.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "queue_dental/rawatjalan/legendsample.h"
#include "queue_dental/rawatjalan/odontochart.h"
#include "queue_dental/rawatjalan/odontochartview.h"
#include "queue_dental/rawatjalan/odontogeometry.h"
#include "queue_dental/rawatjalan/odontopainter.h"
#include "queue_dental/rawatjalan/odontoprint.h"
#include "queue_dental/rawatjalan/odontostore.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QKeyEvent>

#include <cmath>
#include <limits>

namespace tallyhost::queue_dental {

namespace {

// The window's design, in twips: its client area, and the frames and buttons the load places.
constexpr double kClientWidth = 14700;
constexpr double kDesignClientHeight = 8235;
// The height the load gives the window, its frame included, and the frame and caption it assumes.
constexpr double kLoadedHeight = 9690;
constexpr double kNonClientHeight = 435;
constexpr double kFrameWidth = 14655;
constexpr double kLegendTop = 5280;
constexpr double kLegendHeight = 2175;
constexpr double kButtonFrameTop = 8400;
constexpr double kButtonFrameHeight = 735;
constexpr double kNoteLength = 200;

QPointer<frmDiagramOdonto> &theWindow()
{
    static QPointer<frmDiagramOdonto> window;
    return window;
}

// A date of the database as the workstation shows it: the day, and the time when it is not midnight.
QString dateText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QDateTime at = value.toDateTime();
    if (!at.isValid())
        return value.toString();
    if (at.time() == QTime(0, 0))
        return at.toString(QStringLiteral("dd/MM/yyyy"));
    return at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// An id from the request: a whole number in the range the database keeps ids in.
qint32 wholeNumber(const QString &text, const char *what)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    bool ok = false;
    const qint64 value = whole.match(text).hasMatch() ? text.trimmed().toLongLong(&ok) : 0;
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw AppError(AppError::TypeMismatch, QStringLiteral("%1 is not a whole number").arg(QLatin1String(what)));
    return qint32(value);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Where each action's sample and option button lie in the legend frame: four columns (1 to 4 and
// 14; 5; 6 to 9; 10 to 13), "Normal" and the check box at the right.
struct LegendPlace {
    int action;
    double left;
    double top;
};

const QList<LegendPlace> &legendPlaces()
{
    static const QList<LegendPlace> places = [] {
        QList<LegendPlace> p;
        const double rowTop = 300, rowStep = 360;
        const QList<QList<int>> columns = {{1, 2, 3, 4, 14}, {5}, {6, 7, 8, 9}, {10, 11, 12, 13}};
        const double lefts[] = {240, 3240, 6240, 9240};
        for (int c = 0; c < columns.size(); ++c)
            for (int r = 0; r < columns.at(c).size(); ++r)
                p.append({columns.at(c).at(r), lefts[c], rowTop + r * rowStep});
        p.append({aksi::Normal, 12240, rowTop});
        return p;
    }();
    return places;
}

} // namespace

frmDiagramOdonto::frmDiagramOdonto()
    : m_chart(std::make_unique<OdontoChart>()), m_store(std::make_unique<OdontoStore>())
{
    setObjectName(QStringLiteral("frmDiagramOdonto"));
    setWindowTitle(QStringLiteral(" Odontogram"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8);
    setFont(font);
    buildControls();
    Form_Load();
}

frmDiagramOdonto::~frmDiagramOdonto() = default;

frmDiagramOdonto *frmDiagramOdonto::instance()
{
    if (!theWindow())
        theWindow() = new frmDiagramOdonto();
    return theWindow();
}

frmDiagramOdonto *frmDiagramOdonto::current()
{
    return theWindow();
}

int frmDiagramOdonto::twips(double value) const
{
    return int(std::lround(value * logicalDpiX() / 1440.0));
}

QRadioButton *frmDiagramOdonto::optAksi(int index) const
{
    return qobject_cast<QRadioButton *>(m_optAksi->button(index));
}

void frmDiagramOdonto::buildControls()
{
    auto place = [this](QWidget *w, double left, double top, double width, double height) {
        w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    };
    auto box = [&](QLineEdit *&edit, const char *name, QWidget *parent, double left, double top, double width) {
        edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        place(edit, left, top, width, 315);
    };

    // The patient's data in one row of captioned boxes.
    auto *fraData = new QGroupBox(QStringLiteral("Data Pasien"), this);
    fraData->setObjectName(QStringLiteral("fraDataPasien"));
    place(fraData, 0, 0, kFrameWidth, 1095);
    struct DataBox {
        QLineEdit **edit;
        const char *name;
        const char *caption;
        double left;
        double width;
    };
    const DataBox data[] = {
        {&m_txtNoPendaftaran, "txtNoPendaftaran", "No. Pendaftaran", 120, 1455},
        {&m_txtNoCM, "txtNoCM", "No. CM", 1680, 1095},
        {&m_txtNamaPasien, "txtNamaPasien", "Nama Pasien", 2880, 3135},
        {&m_txtSex, "txtSex", "Jenis Kelamin", 6120, 1335},
        {&m_txtKls, "txtKls", "Kelas Pelayanan", 9840, 1455},
        {&m_txtJenisPasien, "txtJenisPasien", "Jenis Pasien", 11400, 1455},
        {&m_txtTglDaftar, "txtTglDaftar", "Tgl. Pendaftaran", 12960, 1575},
    };
    for (const DataBox &b : data) {
        place(caption(QString::fromLatin1(b.caption), fraData), b.left, 240, b.width, 225);
        box(*b.edit, b.name, fraData, b.left, 510, b.width);
    }
    auto *fraUmur = new QGroupBox(QStringLiteral("Umur"), fraData);
    fraUmur->setObjectName(QStringLiteral("fraUmur"));
    place(fraUmur, 7560, 150, 2175, 825);
    struct AgeBox {
        QLineEdit **edit;
        const char *name;
        const char *caption;
        double left;
    };
    const AgeBox ages[] = {{&m_txtThn, "txtThn", "thn", 120}, {&m_txtBln, "txtBln", "bln", 810}, {&m_txtHr, "txtHr", "hr", 1500}};
    for (const AgeBox &a : ages) {
        box(*a.edit, a.name, fraUmur, a.left, 360, 375);
        place(caption(QString::fromLatin1(a.caption), fraUmur), a.left + 405, 390, 255, 225);
    }

    // The chart and the note.
    auto *fraOdonto = new QGroupBox(QStringLiteral("Odontogram"), this);
    fraOdonto->setObjectName(QStringLiteral("fraOdontogram"));
    place(fraOdonto, 0, 1080, kFrameWidth, 4215);
    m_chartView = new OdontoChartView(*m_chart, fraOdonto);
    place(m_chartView, 120, 240, geometry::kChartWidth, geometry::kChartHeight);
    place(caption(QStringLiteral("Catatan"), fraOdonto), 120, 3840, 735, 255);
    m_txtKeterangan = new QLineEdit(fraOdonto);
    m_txtKeterangan->setObjectName(QStringLiteral("txtKeterangan"));
    m_txtKeterangan->setMaxLength(int(kNoteLength));
    place(m_txtKeterangan, 960, 3795, 13575, 345);

    // The legend: each action's option button beside its sample, and the check box.
    m_fraLegend = new QGroupBox(this);
    m_fraLegend->setObjectName(QStringLiteral("fraLegend"));
    place(m_fraLegend, 0, kLegendTop, kFrameWidth, 2655);
    m_optAksi = new QButtonGroup(this);
    for (const LegendPlace &p : legendPlaces()) {
        if (p.action != aksi::Normal)
            place(new LegendSample(*m_chart, p.action, m_fraLegend), p.left, p.top, 255, 255);
        auto *option = new QRadioButton(aksi::caption(p.action), m_fraLegend);
        option->setObjectName(QStringLiteral("optAksi%1").arg(p.action));
        place(option, p.left + (p.action == aksi::Normal ? 0 : 375), p.top, 2400, 255);
        m_optAksi->addButton(option, p.action);
    }
    connect(m_optAksi, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_optAksi->button(id)->isChecked())
            m_chart->setAksi(id);
    });
    m_chkHide = new QCheckBox(QStringLiteral("Sembunyikan Gigi Hilang"), m_fraLegend);
    m_chkHide->setObjectName(QStringLiteral("chkShowHideGigiHilang"));
    place(m_chkHide, 12240, 660, 2295, 255);
    connect(m_chkHide, &QCheckBox::clicked, this, [this](bool checked) {
        m_chart->setHideMissing(checked);
        m_chartView->update();
    });

    // The examination date and the buttons.
    m_fraButton = new QGroupBox(this);
    m_fraButton->setObjectName(QStringLiteral("fraButton"));
    place(m_fraButton, 0, 7500, kFrameWidth, kButtonFrameHeight);
    place(caption(QStringLiteral("Tanggal Periksa"), m_fraButton), 240, 240, 1335, 255);
    m_dtpTglPeriksa = new QDateEdit(m_fraButton);
    m_dtpTglPeriksa->setObjectName(QStringLiteral("dtpTglPeriksa"));
    m_dtpTglPeriksa->setCalendarPopup(true);
    m_dtpTglPeriksa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    place(m_dtpTglPeriksa, 1680, 195, 1815, 345);
    auto button = [&](QPushButton *&b, const char *name, const char *text, double left) {
        b = new QPushButton(QString::fromUtf8(text), m_fraButton);
        b->setObjectName(QString::fromLatin1(name));
        place(b, left, 135, 1575, 465);
    };
    button(m_cmdSimpan, "cmdSimpan", "&Simpan", 9600);
    button(m_cmdCetak, "cmdCetakOdonto", "&Cetak", 11280);
    button(m_cmdTutup, "cmdTutup", "&Tutup", 12960);
    connect(m_cmdSimpan, &QPushButton::clicked, this, &frmDiagramOdonto::cmdSimpanClick);
    connect(m_cmdCetak, &QPushButton::clicked, this, &frmDiagramOdonto::cmdCetakOdontoClick);
    connect(m_cmdTutup, &QPushButton::clicked, this, &QWidget::close);
}

void frmDiagramOdonto::Form_Load()
{
    // Centred, a little above the middle, by the window's design height.
    resize(twips(kClientWidth), twips(kDesignClientHeight));
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        const int outerHeight = twips(kDesignClientHeight + kNonClientHeight);
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - twips(1500) - outerHeight) / 2);
    }
    resetExamination();
    m_fraLegend->resize(m_fraLegend->width(), twips(kLegendHeight));
    m_fraButton->move(m_fraButton->x(), twips(kButtonFrameTop));
    resize(twips(kClientWidth), twips(kLoadedHeight - kNonClientHeight));
}

void frmDiagramOdonto::selectAksi(int action)
{
    optAksi(action)->setChecked(true);
    m_chart->setAksi(action);
}

void frmDiagramOdonto::resetExamination()
{
    m_chart->ResetChart();
    m_chart->setHideMissing(m_chkHide->isChecked());
    m_norecApd.clear();
    m_dokter = 0;
    m_idUser = 0;
    m_noCM.clear();
    for (QLineEdit *e : {m_txtNoPendaftaran, m_txtNoCM, m_txtNamaPasien, m_txtSex, m_txtThn, m_txtBln, m_txtHr, m_txtKls,
                         m_txtJenisPasien, m_txtTglDaftar, m_txtKeterangan})
        e->clear();
    m_dtpTglPeriksa->setDate(QDate::currentDate());
    selectAksi(aksi::Normal);
    m_picture = QImage();
    m_chartView->update();
}

void frmDiagramOdonto::Show()
{
    show();
    raise();
    activateWindow();
}

frmDiagramOdonto::Age frmDiagramOdonto::ageParts(const QString &ageText)
{
    if (ageText.trimmed().isEmpty())
        return {};
    auto part = [&](const char *unit) {
        static const QString number = QStringLiteral("(-?\\d+)\\s+");
        const QRegularExpression re(number + QLatin1String(unit) + QStringLiteral("\\b"));
        const QRegularExpressionMatch m = re.match(ageText);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("0");
    };
    return {part("thn"), part("bln"), part("hari")};
}

void frmDiagramOdonto::LoadDataPasien(const QString &norec_apd, const QString &dokter, const QString &IdUser)
{
    resetExamination();
    Koneksi::ConnectionScope connection;
    if (!norec_apd.isEmpty() && !dokter.isEmpty() && !IdUser.isEmpty()) {
        const qint32 doctorId = wholeNumber(dokter, "dokter");
        const qint32 userId = wholeNumber(IdUser, "IdUser");
        m_dokter = doctorId;
        m_idUser = userId;
        m_norecApd = norec_apd;
        const RowSet visit = OdontoStore::visit(norec_apd);
        if (!visit.isEmpty()) {
            m_txtNoPendaftaran->setText(visit.text(QStringLiteral("noregistrasi")));
            m_noCM = visit.text(QStringLiteral("nocm"));
            m_txtNoCM->setText(m_noCM);
            m_txtNamaPasien->setText(visit.text(QStringLiteral("namapasien")));
            m_txtJenisPasien->setText(visit.text(QStringLiteral("kelompokpasien")));
            m_txtKls->setText(visit.text(QStringLiteral("namakelas")));
            m_txtSex->setText(visit.text(QStringLiteral("jeniskelamin")));
            m_txtTglDaftar->setText(dateText(visit.value(QStringLiteral("tglregistrasi"))));
            const Age age = ageParts(mdTerbilang::HitungUmurHari(visit.text(QStringLiteral("tgllahir")),
                                                                visit.text(QStringLiteral("tglregistrasi"))));
            m_txtThn->setText(age.years);
            m_txtBln->setText(age.months);
            m_txtHr->setText(age.days);
        }
    }
    subLoadDetailCatatanOdonto();
}

void frmDiagramOdonto::subLoadDetailCatatanOdonto()
{
    Koneksi::ConnectionScope connection;
    const StoredChart stored = OdontoStore::loadLatest(m_noCM, *m_chart);
    if (stored.found)
        m_txtKeterangan->setText(stored.keterangan);
    selectAksi(aksi::Normal);
    m_chartView->update();
}

void frmDiagramOdonto::CaptureChartBitmap()
{
    m_picture = renderChartPicture(*m_chart);
}

void frmDiagramOdonto::keyPressEvent(QKeyEvent *event)
{
    // F1 renders the chart picture and nothing else, from whichever control has the focus.
    if (event->key() == Qt::Key_F1) {
        CaptureChartBitmap();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmDiagramOdonto::cmdSimpanClick()
{
    Koneksi::ConnectionScope connection;
    const SaveResult result = m_store->save(
        *m_chart, ChartHeader{m_norecApd, m_dokter, m_idUser, m_txtKeterangan->text(), m_dtpTglPeriksa->date()});
    switch (result.outcome) {
    case SaveResult::NoConnection:
        diaglog::failure(QStringLiteral("odontogram"), QStringLiteral("save"), result.reason);
        dialogs::message(QStringLiteral("Koneksi ke database error, hubungi administrator !\r\n%1 (%2)")
                             .arg(result.reason)
                             .arg(result.errorNumber),
                         QString(), dialogs::Icon::None, dialogs::Buttons::Ok, this);
        break;
    case SaveResult::EmptyNote:
        dialogs::message(QStringLiteral("Keterangan Harus Diisi"), QStringLiteral(".:Warning"), dialogs::Icon::Critical,
                         dialogs::Buttons::Ok, this);
        m_txtKeterangan->setFocus();
        break;
    case SaveResult::NoVisit:
        dialogs::message(QStringLiteral("Pasien Tak Ada!"), QStringLiteral("..:."), dialogs::Icon::Information,
                         dialogs::Buttons::Ok, this);
        break;
    case SaveResult::Failed:
        diaglog::failure(QStringLiteral("odontogram"), QStringLiteral("save"), result.reason);
        dialogs::message(QStringLiteral("Penyimpanan data gagal, tidak ada yang disimpan!\r\n%1").arg(result.reason),
                         QString(), dialogs::Icon::Critical, dialogs::Buttons::Ok, this);
        break;
    case SaveResult::Saved:
        if (result.teethStored > 0) {
            dialogs::message(QStringLiteral("Penyimpanan data berhasil!"), QString(), dialogs::Icon::Information,
                             dialogs::Buttons::Ok, this);
            m_cmdCetak->setEnabled(true);
        }
        break;
    }
}

void frmDiagramOdonto::cmdCetakOdontoClick()
{
    try {
        Koneksi::ConnectionScope connection;
        if (!OdontoStore::hasStoredChart(m_noCM)) {
            dialogs::message(QStringLiteral("Tidak ada data yang di tampilkan."), QStringLiteral("Informasi"),
                             dialogs::Icon::Information, dialogs::Buttons::Ok, this);
            return;
        }
        CaptureChartBitmap();
        showChart(*this);
    } catch (const std::exception &e) {
        const QString reason = diaglog::scrub(QString::fromUtf8(e.what()));
        diaglog::failure(QStringLiteral("odontogram"), QStringLiteral("print"), reason);
        dialogs::message(QStringLiteral("Odontogram tidak dapat ditampilkan.\r\n%1").arg(reason), QString(),
                         dialogs::Icon::Critical, dialogs::Buttons::Ok, this);
    }
}

} // namespace tallyhost::queue_dental
