#pragma once

#include <QString>

namespace hourbloom {

// A reusable piece of text for task descriptions, as the template dialog sends it.
struct WritingTemplate
{
    qint64 id = 0;
    QString title;
    QString content;
};

} // namespace hourbloom
