#include "queue_dental/frmcetakodontogram.h"

#include "core/koneksi.h"
#include "platform/printer.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "printing/documenttexts.h"
#include "printing/printwindow.h"
#include "printing/reportprint.h"
#include "queue_dental/frmdiagramodonto.h"
#include "queue_dental/odontostore.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tallyhost::queue_dental {

namespace {

const QString kDesign = QStringLiteral("crOdontoGram");

QPointer<frmCetakOdontoGram> &theWindow()
{
    static QPointer<frmCetakOdontoGram> window;
    return window;
}

// The field objects and the columns of the printed chart's rows they show.
constexpr std::pair<const char *, const char *> kFields[] = {
    {"fldPekerjaan", "{ado.Pekerjaan}"},       {"fldAlamat", "{ado.Alamat}"},
    {"fldNoPendaftaran", "{ado.NoPendaftaran}"}, {"fldTglPeriksa", "{ado.TglPeriksa}"},
    {"fldNamaPasien", "{ado.NamaPasien}"},     {"fldJenisKelamin", "{ado.JenisKelamin}"},
    {"fldNamaDokter", "{ado.NamaDokter}"},     {"fldNamaRuangan", "{ado.NamaRuangan}"},
    {"fldNamaSubInstalasi", "{ado.NamaSubInstalasi}"}, {"fldKeterangan", "{ado.Keterangan}"},
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmCetakOdontoGram::frmCetakOdontoGram()
{
    setObjectName(QStringLiteral("frmCetakOdontoGram"));
    setWindowTitle(QStringLiteral("Wardhaven"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_viewer = new report::ReportViewer(this);
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewer);
    resize(int(std::lround(5880 * logicalDpiX() / 1440.0)), int(std::lround(7080 * logicalDpiY() / 1440.0)));
}

frmCetakOdontoGram::~frmCetakOdontoGram()
{
    // The viewer goes with the window; it must not outlive its report's use.
    m_viewer->setReportSource(nullptr);
}

frmCetakOdontoGram *frmCetakOdontoGram::current()
{
    return theWindow();
}

QString frmCetakOdontoGram::romanMonth(int month)
{
    static const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(numerals[month - 1]) : QString();
}

void frmCetakOdontoGram::showChart(const frmDiagramOdonto &editor)
{
    frmCetakOdontoGram *window = theWindow();
    const bool created = !window;
    if (created)
        window = new frmCetakOdontoGram();
    try {
        window->load(editor);
    } catch (...) {
        if (created)
            delete window;
        throw;
    }
    theWindow() = window;
    window->showMaximized();
    window->raise();
    window->activateWindow();
}

void frmCetakOdontoGram::load(const frmDiagramOdonto &editor)
{
    WaitCursor wait;
    Koneksi::ConnectionScope connection;
    const QDate today = QDate::currentDate();

    auto fresh = report::Report::fromDesign(kDesign);
    printing::setLetterhead(*fresh);
    fresh->setRows(OdontoStore::previewRows(editor.NoCM()));
    const QImage picture = editor.chartPicture();
    fresh->setFormatHandler(QStringLiteral("Section10"), [picture](report::SectionFormat &section) {
        section.setFormattedPicture(QStringLiteral("picOdonto"), picture);
    });
    fresh->setText(QStringLiteral("txtTglDaftar"), editor.txtTglDaftar()->text());
    fresh->setText(QStringLiteral("txtUmur"), editor.txtThn()->text() + QStringLiteral(" thn"));
    fresh->setText(QStringLiteral("txtKelas"), editor.txtKls()->text());
    fresh->setText(QStringLiteral("txtJenisPasien"), editor.txtJenisPasien()->text());
    fresh->setText(QStringLiteral("txtNomor"), QStringLiteral("Nomor: %1/RSUD/%2/%3")
                                                   .arg(editor.txtNoCM()->text(), romanMonth(today.month()))
                                                   .arg(today.year()));
    fresh->setText(QStringLiteral("txtTempat"), printing::texts::hospitalCity(false) + QLatin1Char(','));
    for (const auto &[object, source] : kFields)
        fresh->setDataSource(QString::fromLatin1(object), QString::fromLatin1(source));
    QString error;
    if (!fresh->fill(&error))
        throw std::runtime_error(error.toStdString());

    m_viewer->setReportSource(fresh.get());
    m_report = std::move(fresh);
    // The viewer's own button prints on the workstation's default printer, as no key names one.
    report::Report *shown = m_report.get();
    m_viewer->setPrintAction([shown](QString *error) { return printing::printOut(*shown, printing::defaultPrinter(), {}, error); });
    m_viewer->viewReport();
    m_viewer->setZoom(1);
}

} // namespace tallyhost::queue_dental
