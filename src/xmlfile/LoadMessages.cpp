/*
 * Turns libxml2's error texts into messages a user can act on, and supplies the editor's own
 * wordings where libxml2 has none. A raw message first loses its line break, since several tests
 * in plainReason compare the end or the whole of the text. An entity error is judged by walking
 * the document's entities to tell a true loop from mere growth. The other helpers cut overlong
 * validation messages or word a failure to read the file.
 */
#include "xmlfile/LoadMessages.h"

#include "model/Limits.h"

#include <libxml/entities.h>
#include <libxml/hash.h>

#include <QDir>
#include <QSet>

namespace libxml {
namespace {

// libxml2's own limits without XML_PARSE_HUGE, which its public headers do not name.
constexpr int parserMaxDepth = 256;
constexpr int maxLookup = 10'000'000;
constexpr int maxNameLength = 50'000;

} // namespace

QString withoutTrailingNewline(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

namespace {

// Whether an entity's replacement text refers to the entity again, directly or through others.
bool refersToItself(xmlDoc* doc, xmlEntity* entity, QSet<xmlEntity*>& open, QSet<xmlEntity*>& done)
{
    if (!entity || !entity->content || done.contains(entity))
        return false;
    if (open.contains(entity))
        return true;
    open.insert(entity);
    const QByteArray content(reinterpret_cast<const char*>(entity->content));
    // Parameter entities are looked for by '%' and in their own table, the others by '&'. In
    // "&b;&#38;" the first pass takes b from 1 to 2 and resumes at the ';', the second finds
    // "#38", a character reference that names no entity.
    for (qsizetype at = 0;
         (at = content.indexOf(entity->etype == XML_INTERNAL_PARAMETER_ENTITY ? '%' : '&', at)) >= 0;) {
        const qsizetype end = content.indexOf(';', at);
        if (end < 0)
            break;
        const QByteArray name = content.mid(at + 1, end - at - 1);
        at = end;
        if (name.startsWith('#'))
            continue;
        const auto* key = reinterpret_cast<const xmlChar*>(name.constData());
        xmlEntity* referenced = entity->etype == XML_INTERNAL_PARAMETER_ENTITY
                                    ? xmlGetParameterEntity(doc, key)
                                    : xmlGetDocEntity(doc, key);
        if (refersToItself(doc, referenced, open, done))
            return true;
    }
    // The entity leaves open before it enters done, so two references to it side by side are not
    // taken for a loop.
    open.remove(entity);
    done.insert(entity);
    return false;
}

} // namespace

bool hasEntityLoop(xmlDoc* doc)
{
    if (!doc)
        return false;
    QSet<xmlEntity*> open, done;
    bool found = false;
    for (xmlDtd* dtd : {doc->intSubset, doc->extSubset}) {
        if (!dtd)
            continue;
        for (void* table : {dtd->entities, dtd->pentities}) {
            if (!table)
                continue;
            // xmlHashScan passes one untyped pointer to a plain function, so the lambda can
            // capture nothing and the walk's state travels in this struct. The scan cannot be
            // stopped early; once found is set, the remaining calls do nothing.
            struct Scan
            {
                xmlDoc* doc;
                QSet<xmlEntity*>* open;
                QSet<xmlEntity*>* done;
                bool* found;
            } scan{doc, &open, &done, &found};
            xmlHashScan(
                static_cast<xmlHashTable*>(table),
                [](void* payload, void* data, const xmlChar*) {
                    auto* s = static_cast<Scan*>(data);
                    if (!*s->found)
                        *s->found =
                            refersToItself(s->doc, static_cast<xmlEntity*>(payload), *s->open, *s->done);
                },
                &scan);
        }
    }
    return found;
}

QString shortened(const QString& full, const QString& terse)
{
    constexpr qsizetype longest = 400;
    if (full.size() <= longest)
        return full;
    // The cut falls on the last space at or before index 400, so no element name is split, and "
    // ...)" closes the list. From terse only what follows "DTD, " is added, 5 characters on from
    // where it starts.
    const qsizetype detail = terse.indexOf(QLatin1String("DTD, "));
    return full.left(full.lastIndexOf(QLatin1Char(' '), longest)) + QLatin1String(" ...)") +
           (detail >= 0 ? QLatin1String("; ") + terse.mid(detail + 5) : QString());
}

QString entityLoop()
{
    return QStringLiteral("An entity refers to itself.");
}

QString noChecklistElement()
{
    return QStringLiteral("The file holds no checklist element; it is not a checklist file.");
}

QString plainReason(const xmlError& error, const QString& reason, xmlDoc* doc)
{
    // One libxml2 code covers both cases. Without a document no loop can be shown, so the message
    // speaks of growth.
    if (error.code == XML_ERR_ENTITY_LOOP)
        return hasEntityLoop(doc)
                   ? entityLoop()
                   : QStringLiteral("Entity references expand to far more text than the file holds.");
    if (reason.startsWith(QLatin1String("Excessive depth in document")))
        return QStringLiteral("Elements are nested more than %1 deep.").arg(parserMaxDepth);
    if (reason.startsWith(QLatin1String("xmlParseElementChildrenContentDecl")))
        return QStringLiteral("A content model of the document type is nested too deeply.");
    if (reason == QLatin1String("xmlSAX2Characters: huge text node") ||
        reason == QLatin1String("AttValue length too long") ||
        reason == QLatin1String("entity value too long"))
        return QStringLiteral("A text or attribute value is longer than %1 bytes.").arg(maxXmlTextBytes);
    if (reason.endsWith(QLatin1String("Huge input lookup")))
        return QStringLiteral("A comment, processing instruction, name or other piece of markup is longer "
                              "than %1 bytes.")
            .arg(maxLookup);
    if (reason.startsWith(QLatin1String("Name too long")))
        return QStringLiteral("A name is longer than %1 characters.").arg(maxNameLength);
    // Must stay the last test: a reason that also names the option would otherwise lose its more
    // exact wording above.
    if (reason.contains(QLatin1String("XML_PARSE_HUGE")))
        return QStringLiteral("The file goes beyond a limit of the XML parser.");
    return reason;
}

LoadError unreadable(const QString& path, const QString& problem)
{
    // One arg call fills in both texts, so a "%2" within the path is left as it is. The full stop
    // is added here, so problem must come without one.
    return LoadError{QStringLiteral("The file \"%1\" could not be loaded: %2.")
                         .arg(QDir::toNativeSeparators(path), problem),
                     0, 0};
}

} // namespace libxml
