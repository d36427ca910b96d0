#pragma once

#include <QDialog>

#include <memory>

namespace tallyhost {

// "Setting Koneksi": the database connection settings (section "Koneksi" of the program-folder
// Setting.ini, keys "a" to "e"). The password is stored sealed and its box never shows what it holds.
// Its controls carry their names as object names (Text1 to Text5, Command1 "Simpan").
class frmSettingKoneksi : public QDialog {
    Q_OBJECT
public:
    explicit frmSettingKoneksi(QWidget *parent = nullptr);
    ~frmSettingKoneksi() override;

signals:
    // "Simpan" stored all five settings.
    void saved();

private:
    void Form_Load();
    void Command1_Click();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
