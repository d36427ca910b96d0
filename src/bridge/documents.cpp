/*
 * Pairs the Fail choice with the caller's reason, read as UTF-8.
 */
#include "bridge/documents.h"

namespace tallyhost::bridge {

doc::WithoutRows nothingToPrint(const char *reason)
{
    return {doc::WithoutRows::Fail, QString::fromUtf8(reason)};
}

} // namespace tallyhost::bridge
