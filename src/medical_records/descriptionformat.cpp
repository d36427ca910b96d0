/*
 * Holds the closed lists of keys that each object in a form description may carry, and what kind
 * of value each key takes. Each accessor builds its table on first call and returns a reference to
 * that one copy, so callers may keep the reference for the life of the program. The tables check
 * names and simple kinds; rules between keys, such as two that exclude each other, are left to the
 * reader.
 */
#include "medical_records/descriptionformat.h"

using tallyhost::json::Key;
using tallyhost::json::Keys;
using tallyhost::json::Kind;
using tallyhost::json::Nulls;
using namespace tallyhost::json::keys;

namespace tallyhost::medical_records::format {

namespace {

// Every kind of object of a description reads null as a value of the wrong kind. Its many keys of
// several shapes (a text or a list of texts, numbers and ranges, writes) and those whose presence
// alone says what they mean ("value": true) are `any`: the reader says what they take.
Keys table(QList<Key> list)
{
    return {.keys = std::move(list), .nulls = Nulls::Refused};
}

} // namespace

const Keys &description()
{
    static const Keys k = table({text("window"), text("caption"), text("design"), any("forms"), text("printerKey"),
                                text("preselectionKey"), any("arguments"), text("formSection"), text("signatureFolder"),
                                any("header"), any("values"), any("skip"), any("fieldRules"), any("only"), any("types"),
                                any("routing"), any("signers"), any("pictures"), text("preselectedPrinter"),
                                text("emptySections"), flag("maximised"), any("scores"), any("comment")});
    return k;
}

const Keys &header()
{
    // "variant" is listed because HeaderVariants::compose() leaves it in the composed header;
    // "options" is not, because compose() takes it out before these keys are checked.
    static const Keys k = table({text("kind"), text("registration"), any("joins"), text("birthDate"), text("address"),
                                flag("diagnoses"), any("fields"), any("texts"), text("variant"), any("sex"),
                                flag("birthDateWithAge")});
    return k;
}

const Keys &headerText()
{
    static const Keys k = table({text("object"), text("text"), text("today")});
    return k;
}

const Keys &values()
{
    static const Keys k = table({any("extras"), text("order"), text("key"), text("name"), any("rowWrites")});
    return k;
}

const Keys &rowWrite()
{
    static const Keys k = table({text("object"), text("column"), flag("everyRow")});
    return k;
}

const Keys &write()
{
    // The table lets several kinds of write stand together; Reader::write() then insists on
    // exactly one of them.
    static const Keys k = table({text("object"), any("value"), text("text"), any("label"), text("date"), text("time"),
                                text("dateTime"), any("chars"), text("column"), text("mark"), any("strike"),
                                text("when"), text("staff"), text("nullText"), flag("part"), text("score"),
                                any("points")});
    return k;
}

// A single key, not a table: the types object's other keys are field type names, which no closed
// list could hold.
const Key &typesFrom()
{
    static const Key key = text("from");
    return key;
}

const Key &typesCaptions()
{
    static const Key key = text("captions");
    return key;
}

const Key &variantOptions()
{
    // Written out so that its refusal has words of its own.
    static const Key key{.name = QStringLiteral("options"), .kind = Kind::Object,
                         .wrongKind = QStringLiteral("\"options\" is an object of options")};
    return key;
}

const Keys &fieldRule()
{
    static const Keys k = table({any("ids"), any("type"), any("exceptTypes"), text("section"), any("writes")});
    return k;
}

const Keys &route()
{
    static const Keys k = table({any("ids"), flag("others"), text("section"), any("types")});
    return k;
}

const Keys &signer()
{
    static const Keys k = table({any("ids"), flag("routed"), text("licence"), text("licenceObject"), text("picture")});
    return k;
}

const Keys &picture()
{
    static const Keys k = table({text("section"), text("object"), text("file")});
    return k;
}

QStringList allKeys()
{
    // Kept by hand: a table or single key added above must be listed here too, or its names are
    // absent from the result.
    return json::keyNames({&description(), &header(), &headerText(), &values(), &rowWrite(), &write(), &fieldRule(),
                           &route(), &signer(), &picture()},
                          {typesFrom(), typesCaptions(), variantOptions()});
}

} // namespace tallyhost::medical_records::format
