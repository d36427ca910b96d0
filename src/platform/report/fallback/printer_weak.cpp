// Until the platform printer (src/platform/printer.cpp) is in the build, programs that link the report
// engine still link: these weak stand-ins give way to the real definitions as soon as those are linked.
#include "platform/printer.h"

namespace tallyhost::printing {

namespace {

class NoPrinter : public ReportPrinter {
public:
    bool print(const PageSource &, const PrintRequest &, QString *error) override
    {
        if (error)
            *error = QStringLiteral("no printer in this test program");
        return false;
    }
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *error) override
    {
        return print(*static_cast<const PageSource *>(nullptr), PrintRequest(), error);
    }
};

ReportPrinter *&installed()
{
    static ReportPrinter *printer = nullptr;
    return printer;
}

} // namespace

__attribute__((weak)) ReportPrinter &activePrinter()
{
    static NoPrinter none;
    return installed() ? *installed() : none;
}

__attribute__((weak)) void setActivePrinter(ReportPrinter *printer)
{
    installed() = printer;
}

} // namespace tallyhost::printing
