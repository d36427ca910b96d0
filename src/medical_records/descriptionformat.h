#pragma once

// The description format's rules, written once: every kind of object a medical-record form
// description holds, with the keys it takes and what each holds. The strict JSON reader holds a
// description to them; docs/medical-record-forms.md describes them. A description reads null as a
// value of the wrong kind: a key is given with its value or left out.

#include "platform/jsonreader.h"

namespace tallyhost::medical_records::format {

const json::Keys &description();
const json::Keys &header();
const json::Keys &headerText();
const json::Keys &values();
const json::Keys &rowWrite();
const json::Keys &write();
// The type rules are an object of field types; beside them, "from" names the rules they start from
// and "captions" the object each value's label goes to.
const json::Key &typesFrom();
const json::Key &typesCaptions();
// A named header of the header variants' table offers its options as an object.
const json::Key &variantOptions();
const json::Keys &fieldRule();
const json::Keys &route();
const json::Keys &signer();
const json::Keys &picture();

// The name of every key the tables above take.
QStringList allKeys();

} // namespace tallyhost::medical_records::format
