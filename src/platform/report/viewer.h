#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace tallyhost::report {

class Report;

// The preview control of a print window (the window names it `CRViewer1`): shows the filled pages of
// one report with page navigation and zoom, and refreshes by laying the report out again. Its print
// button does what its owner gives it to do (the print window prints as its Cetak button does); it
// is hidden until then.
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
    // 1: the page width fits the view (kept fitted while the view changes size); 2: the whole page;
    // 25..400: percent.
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

    // What the print button does: false with the reason when nothing was printed.
    using PrintAction = std::function<bool(QString *error)>;
    void setPrintAction(PrintAction action);
    bool printReport(QString *error = nullptr);
    // The text shown when the report could not be filled (empty when it was).
    QString errorText() const;

signals:
    void pageChanged(int page);
    void printed(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitPage();
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::report
