#pragma once

#include <QByteArray>
#include <QString>

namespace libxml {

// libxml2's full wording of why the content of the element numbered `ordinal` in `text`, named
// `name`, does not follow its content model: the text is read again up to the element, and
// its children are copied without their own content, which the check does not look into.
// Empty if it cannot be had. `url` and `ownDefinitions` as for the text's first reading.
QString elementContentModelReason(const QByteArray& text, const QByteArray& url,
                                  const QString& ownDefinitions, qint64 ordinal, const QByteArray& name);

} // namespace libxml
