#include "core/frmsettingkoneksi.h"

#include "core/savetofile.h"
#include "platform/dialogs.h"
#include "platform/secret.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace tallyhost {

namespace {

const QString kIniFile = QStringLiteral("Setting.ini");
const QString kSection = QStringLiteral("Koneksi");

struct Field {
    const char *label;
    const char *key;
};
// In the order the boxes are read and written.
constexpr std::array<Field, 5> kFields = {{
    {"Host :", "a"},
    {"Port :", "b"},
    {"User Name :", "c"},
    {"Password :", "d"},
    {"Database :", "e"},
}};
constexpr int kPasswordField = 3;

} // namespace

struct frmSettingKoneksi::Private {
    std::array<QLineEdit *, kFields.size()> Text{};
    QPushButton *Command1 = nullptr;
};

frmSettingKoneksi::frmSettingKoneksi(QWidget *parent) : QDialog(parent), d(std::make_unique<Private>())
{
    setWindowTitle(QStringLiteral("Setting Koneksi"));
    setModal(true);

    auto *layout = new QFormLayout(this);
    for (size_t i = 0; i < kFields.size(); ++i) {
        auto *label = new QLabel(QString::fromLatin1(kFields[i].label), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto *text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        text->setMinimumWidth(220);
        label->setBuddy(text);
        layout->addRow(label, text);
        d->Text[i] = text;
    }
    // Masked and not copyable: the password, unsealed for the box, is never shown in the clear.
    d->Text[kPasswordField]->setEchoMode(QLineEdit::Password);
    d->Command1 = new QPushButton(QStringLiteral("Simpan"), this);
    d->Command1->setObjectName(QStringLiteral("Command1"));
    d->Command1->setAutoDefault(false);
    layout->addRow(QString(), d->Command1);
    connect(d->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load();
}

frmSettingKoneksi::~frmSettingKoneksi() = default;

// Stops at the first value that cannot be read: that box and the ones after it stay empty. A new
// installation thus shows five empty boxes, without a message.
void frmSettingKoneksi::Form_Load()
{
    try {
        for (size_t i = 0; i < kFields.size(); ++i) {
            QString value = SavetoFile::ReadIniAppDir(kIniFile, kSection, QString::fromLatin1(kFields[i].key));
            if (i == kPasswordField)
                value = secret::unprotect(value); // a password typed into the file in the clear stays as it is
            d->Text[i]->setText(value);
        }
    } catch (const std::exception &) {
        // A missing key is the normal state of a new installation: nothing to log.
    }
}

// Stops at the first value that cannot be stored, and says so: the keys after it keep their old values.
void frmSettingKoneksi::Command1_Click()
{
    try {
        std::array<QString, kFields.size()> values;
        for (size_t i = 0; i < kFields.size(); ++i) {
            values[i] = i == kPasswordField ? secret::protect(d->Text[i]->text()) : d->Text[i]->text();
            // A value that would not read back is refused before anything is written: the sealed
            // password is longer than the one typed, so a long password would otherwise be lost.
            if (values[i].size() > SavetoFile::MaxValueLength) {
                dialogs::message(QStringLiteral("%1 terlalu panjang, tidak disimpan").arg(
                                     QString::fromLatin1(kFields[i].label).remove(QStringLiteral(" :"))),
                                 QString(), dialogs::Icon::Warning, dialogs::Buttons::Ok, this);
                return;
            }
        }
        for (size_t i = 0; i < kFields.size(); ++i)
            SavetoFile::WriteIniAppDir(kIniFile, kSection, QString::fromLatin1(kFields[i].key), values[i]);
    } catch (const std::exception &e) {
        // Never the value: only why it could not be stored.
        SavetoFile::reportNotStored(windowTitle(), e, this);
        return;
    }
    emit saved();
}

} // namespace tallyhost
