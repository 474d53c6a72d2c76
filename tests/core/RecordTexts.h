#pragma once

// Stored list texts for the list reader's tests, kept out of the test class's
// file so that moc does not have to read raw strings.

#include <QByteArray>
#include <QList>

namespace record_texts {

struct Row
{
    const char* name;
    // Bytes rather than a QString, because one row holds \xff\xfe, which is not valid UTF-8 and
    // would not survive a conversion to text.
    QByteArray text;
    bool direct; // read without the general parser
};

// The flag does not mean valid JSON. The raw line break inside a title is marked direct although
// JSON forbids it unescaped, whereas a list with the entries 1 and "x" is valid JSON and still not
// direct.
inline QList<Row> todoRows()
{
    return {
        {"plain",
         R"([{"id":1,"activityTitle":"写周报 📚","estPomo":[3,2],"status":"done","pomoType":"🍒",)"
         R"("priority":2}])",
         true},
        {"blanks everywhere", " [ \n{ \"id\" : 1 ,\t\"estPomo\" : [ 1 , 2 ] } , { } ]\r\n", true},
        {"empty list", "[]", true},
        {"nulls", R"([{"id":1,"priority":null,"estPomo":null}])", true},
        {"escapes in a title", R"([{"id":1,"activityTitle":"say \"hi\"\n\u5199 \ud83c\udf45"}])",
         true},
        {"an escaped name", R"([{"\u0069d":5}])", true},
        {"wrong kinds are kept",
         R"([{"id":"12","estPomo":[1,"2"],"realPomo":"3","status":"weird","pomoType":5,)"
         R"("activityTitle":7,"priority":true}])",
         true},
        {"numbers of every shape",
         R"([{"id":-3,"priority":1.5,"taskId":1e3,"startTime":-0,"doneTime":12345678901234567,)"
         R"("positionIndex":0}])",
         true},
        {"numbers no record can hold",
         R"([{"id":1e300,"priority":-1e300,"taskId":92233720368547758070,"estPomo":[1000000],)"
         R"("realPomo":[1,-2],"positionIndex":1e-300}])",
         true},
        {"estimates within and past the bounds",
         R"([{"id":1,"estPomo":[99,0,3],"realPomo":[100]},)"
         R"({"id":2,"estPomo":[1,1,1,1,1,1,1,1,1,1,1]}])",
         true},
        {"a member this version does not know",
         R"([{"id":1,"future":{"a":[1,{"b":null}]},"note":"kept"}])", true},
        {"a repeated member", R"([{"id":1,"id":2}])", true},
        {"entries that are not records", R"([1,{"id":2},"x",[]])", false},
        {"truncated", R"([{"id":1)", false},
        {"trailing text", "[]x", false},
        {"trailing comma", R"([{"id":1,}])", false},
        {"leading zero", R"([{"id":01}])", false},
        {"bad escape", R"([{"activityTitle":"\q"}])", false},
        {"not UTF-8", "[{\"activityTitle\":\"\xff\xfe\"}]", false},
        {"a raw line break in a text", "[{\"activityTitle\":\"a\nb\"}]", true},
        {"an object, not a list", R"({"id":1})", false},
    };
}

// The second place of activityDueRange is the text "45" in entry 1 but the number 45 in entry 3,
// and isUntaetigkeit is true in one and the text "yes" in the other.
inline QByteArray scheduleList()
{
    return QByteArray(R"([{"id":1,"activityDueRange":[1765803600000,"45"],"isUntaetigkeit":true,)"
                      R"("interruption":"E"},{"id":2,"activityDueRange":[null,"0"],"location":""},)"
                      R"({"id":3,"activityDueRange":[1,45],"isUntaetigkeit":"yes"}])");
}

inline QByteArray activityList()
{
    return QByteArray(R"([{"id":1,"class":"S","dueRange":[null,""],"tagIds":[],"parentId":null},)"
                      R"({"id":2,"class":"X","tagIds":[1,2.5],"estPomoI":"3"}])");
}

} // namespace record_texts
