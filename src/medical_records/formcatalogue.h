#pragma once

#include "medical_records/formdescription.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tallyhost::medical_records {

// The medical-record forms this service prints: one description per form window, read once from the
// descriptions built into the service (src/medical_records/forms/*.json), and the table of design
// pictures (forms/design-pictures.json) for designs whose own description comes later. A description
// that cannot be read stops the service at start-up with its file and the reason: a broken form must
// never print half.
class FormCatalogue {
public:
    static FormCatalogue &instance();

    // The description of a form window; nullptr when no description names it.
    const FormDescription *find(const QString &window) const;
    QList<const FormDescription *> all() const;

    // The pictures a design's sections load, from its description and from the table.
    QList<DesignPicture> pictures(const QString &design) const;

    // Adds a description read from a file (tests, and descriptions tried out before they are built
    // in); replaces one of the same window. Throws DescriptionError.
    const FormDescription &addFile(const QString &fileName);
    void add(FormDescription description);
    // Takes back what addFile and add put in; the built-in descriptions stay.
    void resetToBuiltIn();

private:
    FormCatalogue();
    void loadBuiltIn();
    void check(const FormDescription &description) const;
    static void checkHeaderVariants(const QString &path);

    QHash<QString, FormDescription> m_forms;
    QHash<QString, QList<DesignPicture>> m_table;
};

} // namespace tallyhost::medical_records
