#pragma once

#include <QWidget>
#include <memory>

namespace tallyhost::report {

class Report;

// The preview control of a print window (the window names it `CRViewer1`): shows the filled pages of
// one report with page navigation and zoom, refreshes by laying the report out again, and has a
// print button of its own for windows without a print button.
class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // The report shown; the window keeps ownership (it must outlive its use here).
    void setReportSource(Report *report);
    Report *reportSource() const;
    // Fills the report when needed and shows its first page.
    void viewReport();
    // 1: the page width fits the view; 2: the whole page; 25..400: percent.
    void setZoom(int zoom);
    int zoom() const;
    // Lays the report out again and shows it (the page kept where possible).
    void refresh();

    int pageCount() const;
    int currentPage() const; // 1-based; 0 with no pages
    void showPage(int page);
    void showNextPage();
    void showPreviousPage();
    void showFirstPage();
    void showLastPage();

    // The printer the print button prints on (default: the report's selected printer).
    void setPrinterName(const QString &name);
    // What the print button does; false with the reason when nothing was printed.
    bool printReport(QString *error = nullptr);
    // The text shown when the report could not be filled (empty when it was).
    QString errorText() const;

signals:
    void pageChanged(int page);
    void printed(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::report
