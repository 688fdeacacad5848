#pragma once
#include <QWidget>
#include <functional>

#include "core/ISaveableWindow.h"
#include "core/WindowFactories.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"

// A small saveable window for layout and project tests: it saves the header keys and two texts,
// and gives its database name as the title suffix.
class FakeSaveableWindow : public QWidget, public ISaveableWindow
{
public:
    static const int DefaultTypeId = 42;

    explicit FakeSaveableWindow(int typeId = DefaultTypeId)
        : m_typeId(typeId)
    {
    }

    QString payload;
    QString databaseName;
    int loadedVersion = -2;

    void save(XmlStateDocument& document)
    {
        XmlWindowStates::writeHeader(
            document, SavedWindowHeader { windowTypeId(), windowTitle(), versionNumber() });
        document.writeString("payload", payload);
        document.writeString("databaseName", databaseName);
    }
    void load(XmlStateDocument& document)
    {
        XmlWindowStates::readVersionNumber(document, loadedVersion);
        document.readString("payload", payload, QString());
        document.readString("databaseName", databaseName, QString());
    }
    int windowTypeId() override { return m_typeId; }
    int versionNumber() override { return 0; }

    // Registers a creator whose windows are handed to `add` (which puts them in a workspace),
    // and the windows' XML form.
    static void registerCreator(std::function<void(QWidget*)> add, int typeId = DefaultTypeId)
    {
        XmlWindowStates::registerSerialiser(
            typeId,
            [](ISaveableWindow& window, XmlStateDocument& document) {
                static_cast<FakeSaveableWindow&>(window).save(document);
            },
            [](ISaveableWindow& window, XmlStateDocument& document) {
                static_cast<FakeSaveableWindow&>(window).load(document);
            });
        WindowFactories::registerCreator(
            typeId,
            [add, typeId]() -> ISaveableWindow* {
                auto* window = new FakeSaveableWindow(typeId);
                add(window);
                return window;
            },
            [](ISaveableWindow* window) {
                return static_cast<FakeSaveableWindow*>(window)->databaseName;
            });
    }

private:
    int m_typeId;
};
