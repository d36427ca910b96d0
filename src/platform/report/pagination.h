#pragma once

// Inside the report engine: formatted bands onto pages.

#include "platform/report/bands.h"

namespace tallyhost::report::fill {

// The pages of one layout pass. The bands it formats read the page they go on from here: its number,
// and the count of pages `total` gives (null while it is not known).
class Paginator {
public:
    // `footersGrow`: the page footers are formatted before each band is placed, so the body ends above
    // them however tall they grow; else once a page is full.
    Paginator(const Report::Private &report, BandFormatter &bands, DataWalk &main, const QVariant &total,
              bool footersGrow = false);

    // Lays the walk's records out on pages (or label sheets).
    void run();
    // Makes every page's footers again, now that the page count is known (page footers that do not
    // grow: the body of each page stays as it is).
    void remakeFooters();
    int pageCount() const { return int(m_pages.size()); }
    QList<Page> takePages() { return std::move(m_pages); }
    // Where this pass read the page count: page footers that do not grow can be made again on their
    // own; anywhere else the pages are laid out again.
    bool totalReadInFooters() const { return m_totalReadInFooters; }
    bool totalReadElsewhere() const { return m_totalReadElsewhere; }
    // Whether a page footer formatted once its page was full grew beyond its design's height: the
    // pages are to be laid out again with the footers growing.
    bool footerGrew() const { return m_footerGrew; }

private:
    // A section of the walk's current record formatted for the page being made; *readsPage says
    // whether it read the page number.
    Band formatted(const SectionDesign &section, bool *readsPage = nullptr);
    // Formats a body section for the current record and places it; where a page break comes before
    // any of it is placed and it read the page number, it is formatted again on its new page.
    void placeSection(const SectionDesign &section);
    void placeBody(Band band, const SectionDesign &section, bool readsPage);
    void placeLabel(const SectionDesign &section);
    void put(const Band &band, double x, double y, double upTo = 1e9);
    // A band's items ordered by their tops, for placing a grown band page by page: the part of a page
    // is found from where the earlier pages stopped.
    class BandIndex {
    public:
        explicit BandIndex(const Band &band);
        // Passes the items that earlier pages took (whose top lies above `done`).
        void skipPlaced(double done);
        bool atEnd() const { return m_start >= m_order.size(); }
        // The top, below `done`, of the first remaining item that crosses `available`, of those no
        // taller than `tallest`.
        double firstCrossing(double done, double available, double tallest = 1e18) const;
        // The remaining items whose top lies less than `upTo` below `done`, in the band's order.
        QList<int> startingBelow(double done, double upTo) const;

    private:
        QList<int> m_order;
        QList<double> m_top, m_bottom;
        qsizetype m_start = 0;
    };
    void putItems(const Band &band, const QList<int> &items, double x, double y);
    void startPage();
    void endPage();
    void placePageHeader();
    void measurePageFooter();
    QList<Band> formatPageFooters();
    void placePageFooters(Page &page, const QList<Band> &footers);
    void placeFootersAtBottom(Page &page, const QList<Band> &footers);
    Band again(const SectionDesign &section, bool readsPage, const Band &band);

    const Report::Private &m_report;
    BandFormatter &m_bands;
    DataWalk &m_main;
    PageValues m_page;
    bool m_totalReadInFooters = false;
    bool m_totalReadElsewhere = false;

    QList<Page> m_pages;
    double m_y = 0;
    bool m_pageHasBody = false;
    bool m_firstHeaderDone = false;
    bool m_pendingBreak = false;
    double m_top = 0, m_bodyBottom = 0, m_left = 0, m_paperHeight = 0, m_marginBottom = 0;
    double m_firstDetailHeight = 0;
    QList<const SectionDesign *> m_pageHeaders, m_pageFooters;
    // A page footer that can grow is formatted before each band is placed; the body ends above it, and
    // the page keeps the footer measured when its last band went in, so the two never overlap.
    bool m_growingFooter = false;
    bool m_footerGrew = false;
    QList<Band> m_measuredFooter, m_pageFooter;
    // Where each page's footers begin among its items, and the record they were formatted for.
    struct FooterPlace {
        int page;
        qsizetype firstItem;
        int record;
    };
    QList<FooterPlace> m_footerPlaces;
    // Label sheets: the cell of the record being placed.
    int m_cell = 0;
    int m_cellPos = -2;
    double m_cellOffset = 0;
};

} // namespace tallyhost::report::fill
