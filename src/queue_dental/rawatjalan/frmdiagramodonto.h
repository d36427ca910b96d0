#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallyhost::queue_dental {

class OdontoChart;
class OdontoChartView;
class OdontoStore;

// The outpatient dental chart editor: the visit's patient, the tooth chart with its legend, a note
// and the examination date, and the buttons to save the chart, print it and close. One window serves
// every request: a later request loads its visit into the open window. Its work between requests
// (clicks, saving, printing) runs on the event loop; every box goes through the dialogs layer.
class frmDiagramOdonto : public QWidget {
    Q_OBJECT
public:
    frmDiagramOdonto();
    ~frmDiagramOdonto() override;

    // The window that is open, created (and loaded) on first use.
    static frmDiagramOdonto *instance();
    // The open window, or null.
    static frmDiagramOdonto *current();

    // Shows the window, modeless, and brings it to the front.
    void Show();

    // Starts the examination on a cleared window: the visit's patient in the boxes, the patient's
    // latest stored chart and its note. Nothing is loaded unless all three texts are given. Throws
    // AppError when dokter or IdUser is not a whole number (before any box is filled) or a query fails.
    void LoadDataPasien(const QString &norec_apd, const QString &dokter, const QString &IdUser);

    // Draws the latest stored chart of the window's patient and puts its note in the note box.
    void subLoadDetailCatatanOdonto();

    // Renders the chart picture from the chart as it stands and keeps it for the printed chart.
    void CaptureChartBitmap();
    QImage chartPicture() const { return m_picture; }

    OdontoChart &chart() const { return *m_chart; }
    OdontoChartView *picDiagramOdondo() const { return m_chartView; }

    // The patient context of the loaded examination.
    QString norecApd() const { return m_norecApd; }
    qint32 dokter() const { return m_dokter; }
    qint32 idUser() const { return m_idUser; }
    QString NoCM() const { return m_noCM; }

    // The controls other parts of the service read, by their names.
    QLineEdit *txtNoPendaftaran() const { return m_txtNoPendaftaran; }
    QLineEdit *txtNoCM() const { return m_txtNoCM; }
    QLineEdit *txtNamaPasien() const { return m_txtNamaPasien; }
    QLineEdit *txtSex() const { return m_txtSex; }
    QLineEdit *txtThn() const { return m_txtThn; }
    QLineEdit *txtBln() const { return m_txtBln; }
    QLineEdit *txtHr() const { return m_txtHr; }
    QLineEdit *txtKls() const { return m_txtKls; }
    QLineEdit *txtJenisPasien() const { return m_txtJenisPasien; }
    QLineEdit *txtTglDaftar() const { return m_txtTglDaftar; }
    QLineEdit *txtKeterangan() const { return m_txtKeterangan; }
    QDateEdit *dtpTglPeriksa() const { return m_dtpTglPeriksa; }
    QCheckBox *chkShowHideGigiHilang() const { return m_chkHide; }
    QRadioButton *optAksi(int index) const;
    QPushButton *cmdSimpan() const { return m_cmdSimpan; }
    QPushButton *cmdCetakOdonto() const { return m_cmdCetak; }
    QPushButton *cmdTutup() const { return m_cmdTutup; }

    // Twips of the window's design to this screen's pixels.
    int twips(double value) const;

    // The age boxes from a database age text ("1 thn 2 hari"): years, months and days, a part the
    // text leaves out being 0; all three empty for an empty text.
    struct Age {
        QString years, months, days;
    };
    static Age ageParts(const QString &ageText);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void resetExamination();
    void selectAksi(int action);
    void cmdSimpanClick();
    void cmdCetakOdontoClick();

    std::unique_ptr<OdontoChart> m_chart;
    std::unique_ptr<OdontoStore> m_store;
    OdontoChartView *m_chartView = nullptr;
    QImage m_picture;

    QString m_norecApd;
    qint32 m_dokter = 0;
    qint32 m_idUser = 0;
    QString m_noCM;

    QLineEdit *m_txtNoPendaftaran = nullptr, *m_txtNoCM = nullptr, *m_txtNamaPasien = nullptr, *m_txtSex = nullptr;
    QLineEdit *m_txtThn = nullptr, *m_txtBln = nullptr, *m_txtHr = nullptr, *m_txtKls = nullptr;
    QLineEdit *m_txtJenisPasien = nullptr, *m_txtTglDaftar = nullptr, *m_txtKeterangan = nullptr;
    QGroupBox *m_fraLegend = nullptr, *m_fraButton = nullptr;
    QDateEdit *m_dtpTglPeriksa = nullptr;
    QCheckBox *m_chkHide = nullptr;
    QButtonGroup *m_optAksi = nullptr;
    QPushButton *m_cmdSimpan = nullptr, *m_cmdCetak = nullptr, *m_cmdTutup = nullptr;
};

} // namespace tallyhost::queue_dental
