#include "core/frmsettingprinter.h"

#include "core/printerkeys.h"
#include "core/savetofile.h"
#include "platform/diaglog.h"
#include "platform/printer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tallyhost {

namespace {
const QString kIniFile = QStringLiteral("Setting.ini");
const QString kSection = QStringLiteral("Printer");
} // namespace

struct frmSettingPrinter::Private {
    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Combo2 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *lblPrintServer = nullptr; // shown only while the print server cannot be reached
};

frmSettingPrinter::frmSettingPrinter(QWidget *parent) : QDialog(parent), d(std::make_unique<Private>())
{
    setWindowTitle(QStringLiteral("Setting Printer"));
    setModal(true);

    d->Label1 = new QLabel(QStringLiteral("Jenis Cetakan"), this);
    d->Label1->setObjectName(QStringLiteral("Label1"));
    d->Combo1 = new QComboBox(this);
    d->Combo1->setObjectName(QStringLiteral("Combo1"));
    d->Label2 = new QLabel(QStringLiteral("Printer"), this);
    d->Label2->setObjectName(QStringLiteral("Label2"));
    // Editable: a stored printer that is not installed here still shows, and a queue can be typed.
    d->Combo2 = new QComboBox(this);
    d->Combo2->setObjectName(QStringLiteral("Combo2"));
    d->Combo2->setEditable(true);
    d->Combo2->setInsertPolicy(QComboBox::NoInsert);
    d->Command1 = new QPushButton(QStringLiteral("Simpan"), this);
    d->Command1->setObjectName(QStringLiteral("Command1"));
    d->Command1->setAutoDefault(false);
    d->Label1->setBuddy(d->Combo1);
    d->Label2->setBuddy(d->Combo2);

    auto *layout = new QGridLayout(this);
    layout->addWidget(d->Label1, 0, 0);
    layout->addWidget(d->Combo1, 0, 1);
    layout->addWidget(d->Label2, 1, 0);
    layout->addWidget(d->Combo2, 1, 1);
    layout->addWidget(d->Command1, 3, 1, Qt::AlignRight); // row 2: the print server's state, when it is down
    layout->setColumnMinimumWidth(1, 260);

    // Load: the installed printers, then the kinds; nothing is chosen.
    try {
        d->Combo2->addItems(printing::installedPrinters());
    } catch (const std::exception &e) {
        diaglog::failure(QStringLiteral("Setting Printer"), QStringLiteral("Load"), QString::fromUtf8(e.what()));
    }
    // An empty list says nothing of why: a stopped print server is named, on the window and in the log.
    if (!printing::printServerReachable()) {
        diaglog::failure(QStringLiteral("Setting Printer"), QStringLiteral("Load"),
                         QStringLiteral("the printing service cannot be reached: no printer can be listed"));
        d->lblPrintServer = new QLabel(QStringLiteral("Layanan pencetakan di komputer ini tidak dapat dihubungi: "
                                                      "daftar printer tidak dapat dibaca."),
                                       this);
        d->lblPrintServer->setObjectName(QStringLiteral("lblPrintServer"));
        d->lblPrintServer->setWordWrap(true);
        layout->addWidget(d->lblPrintServer, 2, 0, 1, 2);
    }
    d->Combo2->setCurrentIndex(-1);
    d->Combo2->setEditText(QString());
    d->Combo1->addItems(printerkeys::kindList());
    d->Combo1->setCurrentIndex(-1);

    // A change of kind, and a click on the kind already chosen, both show its stored printer.
    connect(d->Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Change(); });
    connect(d->Combo1, &QComboBox::activated, this, [this] { Combo1_Change(); });
    connect(d->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

frmSettingPrinter::~frmSettingPrinter() = default;

void frmSettingPrinter::Combo1_Change()
{
    d->Combo2->setCurrentIndex(-1);
    d->Combo2->setEditText(QString());
    d->Combo2->setEditText(SavetoFile::ReadIni(kIniFile, kSection, d->Combo1->currentText()));
}

void frmSettingPrinter::Command1_Click()
{
    try {
        SavetoFile::WriteIni(kIniFile, kSection, d->Combo1->currentText(), d->Combo2->currentText());
    } catch (const std::exception &e) {
        SavetoFile::reportNotStored(windowTitle(), e, this);
    }
}

} // namespace tallyhost
