#pragma once
#include <QString>

class AnimatedModelContainer;

// The Edit Query dialog of a window over its own query container. A new statement runs once, on
// the container's own connection, and becomes the window's result only when it succeeds: a
// failed one leaves the rows as they were and is offered again. Returns the statement that ran
// (its tick definition then matched against the new columns), or "" when nothing changed.
QString editContainerQuery(AnimatedModelContainer& container);

// Runs `statement` on the container's connection; on success the container's model holds its
// result. Returns the database's error text, "" on success.
QString runOnContainerConnection(AnimatedModelContainer& container, const QString& statement);
