#include "core/shell/TagMaker.h"

#include "core/activities/TagStore.h"
#include "core/common/ThemeColors.h"
#include "core/shell/HomeLists.h"

namespace hourbloom {

TagMaker::TagMaker(TagStore& tags, HomeLists& lists) : m_tags(tags), m_lists(lists) {}

void TagMaker::createActivityTag(qint64 activityId, const QString& name, const QString& title)
{
    // The tag and the activity that carries it land together; the catalogue
    // is read again if they do not.
    m_lists.act([&](ActivityOperations& ops) {
        const Tag tag = m_tags.addTag(name, QString::fromLatin1(theme::newTagColor),
                                      QString::fromLatin1(theme::newTagBackground));
        // Given to the activity, the new tag counts 1.
        return ops.addActivityTags(activityId, {tag.id}, title);
    });
}

} // namespace hourbloom
