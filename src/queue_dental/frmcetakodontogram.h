#pragma once

#include <QWidget>

#include <memory>

namespace tallyhost::report {
class Report;
class ReportViewer;
} // namespace tallyhost::report

namespace tallyhost::queue_dental {

class frmDiagramOdonto;

// The printed dental chart's preview: the report crOdontoGram in the viewer, whose own button prints
// it. One window serves every chart; each print from the editor fills it afresh, so the texts it
// shows and the chart picture are always of the same patient.
class frmCetakOdontoGram : public QWidget {
    Q_OBJECT
public:
    frmCetakOdontoGram();
    ~frmCetakOdontoGram() override;

    // Fills the report with the editor's patient, the chart picture the editor rendered last and the
    // patient's latest stored chart, and shows the window maximised. Throws when the report cannot
    // be made.
    static void showChart(const frmDiagramOdonto &editor);
    // The open preview, or null.
    static frmCetakOdontoGram *current();

    report::ReportViewer *CRViewer1() const { return m_viewer; }
    report::Report *report() const { return m_report.get(); }

    // "I" .. "XII" for the months 1 .. 12; empty otherwise.
    static QString romanMonth(int month);

private:
    void load(const frmDiagramOdonto &editor);

    report::ReportViewer *m_viewer = nullptr;
    std::unique_ptr<report::Report> m_report;
};

} // namespace tallyhost::queue_dental
