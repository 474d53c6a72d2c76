#pragma once

#include <QString>

namespace hourbloom {

class HomeLists;
class TagStore;

// A tag named in the sheet's picker: made in the new-tag colours of the theme
// and given to the activity, as one action.
class TagMaker final
{
public:
    TagMaker(TagStore& tags, HomeLists& lists);

    // `title`: the activity's title as typed, which the picker was part of.
    void createActivityTag(qint64 activityId, const QString& name, const QString& title);

private:
    TagStore& m_tags;
    HomeLists& m_lists;
};

} // namespace hourbloom
