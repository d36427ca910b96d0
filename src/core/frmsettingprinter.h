#pragma once

#include <QDialog>

#include <memory>

namespace tallyhost {

// "Setting Printer": chooses the printer of each kind of document (section "Printer" of the drive-root
// Setting.ini). Its controls carry their names as object names (Combo1 the kind, Combo2 the printer,
// Command1 "Simpan").
class frmSettingPrinter : public QDialog {
    Q_OBJECT
public:
    explicit frmSettingPrinter(QWidget *parent = nullptr);
    ~frmSettingPrinter() override;

private:
    void Combo1_Change();
    void Command1_Click();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
