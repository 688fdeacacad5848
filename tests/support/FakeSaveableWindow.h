#pragma once
#include <QWidget>
#include <functional>

#include "core/ISaveableWindow.h"
#include "core/WindowFactories.h"
#include "core/XmlStateDocument.h"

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

    void save(XmlStateDocument& document) override
    {
        writeWindowTypeId(document);
        writeWindowTitle(document, this);
        writeVersionNumber(document);
        document.writeString("payload", payload);
        document.writeString("databaseName", databaseName);
    }
    void load(XmlStateDocument& document) override
    {
        readVersionNumber(document, loadedVersion);
        document.readString("payload", payload, QString());
        document.readString("databaseName", databaseName, QString());
    }
    int windowTypeId() override { return m_typeId; }
    int versionNumber() override { return 0; }

    // Registers a creator whose windows are handed to `add` (which puts them in a workspace).
    static void registerCreator(std::function<void(QWidget*)> add, int typeId = DefaultTypeId)
    {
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
