// The test support that reads XML window records (tests of the newest program and of lv_xml).
#include "support/TestSupport.h"

#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"

namespace TestSupport {

void verifyViewWindowHeader(XmlStateDocument& document, int typeId, const QString& title,
    const QString& databaseName, const QString& query)
{
    int savedTypeId = -1;
    XmlWindowStates::readWindowTypeId(document, savedTypeId);
    QCOMPARE(savedTypeId, typeId);
    QCOMPARE(XmlWindowStates::readWindowTitle(document), title);
    int version = -1;
    XmlWindowStates::readVersionNumber(document, version);
    QCOMPARE(version, 0);
    QStringList list;
    document.readStringList("databaseNames", list, false);
    QCOMPARE(list, QStringList(databaseName));
    document.readStringList("queries", list, false);
    QCOMPARE(list, QStringList(query));
}

}
