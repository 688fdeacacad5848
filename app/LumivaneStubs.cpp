// Temporary empty bodies; each is removed here when its real one is written.
#include "app/Lumivane.h"

void Lumivane::rebuildWindowMenu() { }
void Lumivane::removeWindowMenuEntry(QWidget* window) { }
void Lumivane::allAnimatedModels(QVector<AnimatedModel*>& models) { }
void Lumivane::recomputeTimelineRange() { }
void Lumivane::updateSliderTextLabel() { }
void Lumivane::syncModelsToSlider() { }
QString Lumivane::timestampColumnName() const { return QString(); }
bool Lumivane::loadDatabase(const QString& path) { return false; }
void Lumivane::unloadDatabase(const QString& path) { }
void Lumivane::discoverTimestampColumns(int databaseIndex) { }
void Lumivane::rebuildTimestampColumns() { }
QString Lumivane::promptLoadDatabase() { return QString(); }
bool Lumivane::useDatabaseForQuery(AnimatedModel* model, const QString& query, const QString& databaseName) { return false; }
QString Lumivane::editTickDefinition(AnimatedModel* model) { return QString(); }
void Lumivane::setSettings(const ProjectSettings& settings) { }
void Lumivane::loadAppSettings() { }
void Lumivane::saveAppSettings() { }
void Lumivane::loadRecentProjects() { }
void Lumivane::saveRecentProjects() { }
void Lumivane::rebuildRecentProjectsMenu() { }
void Lumivane::addRecentProject(const QString& path) { }
void Lumivane::setLastQuery(const QString& text) { }
void Lumivane::on_actionSave_Layout_activated() { }
void Lumivane::on_actionLoad_Layout_activated() { }
void Lumivane::on_actionSQL_Query_activated() { }
void Lumivane::on_actionImage_Viewer_activated() { }
void Lumivane::on_actionCascade_activated() { }
void Lumivane::on_actionTile_activated() { }
void Lumivane::on_actionQuery_Clipboard_activated() { }
void Lumivane::on_actionTimeline_activated() { }
void Lumivane::on_queryClipboard_itemDoubleClicked(QListWidgetItem* item) { }
void Lumivane::on_actionNew_Project_activated() { }
void Lumivane::on_actionOpen_Project_activated() { }
void Lumivane::on_actionSave_Project_activated() { }
void Lumivane::on_actionSave_Project_As_activated() { }
void Lumivane::on_actionFunction_Calls_activated() { }
void Lumivane::on_actionPacket_Logs_activated() { }
void Lumivane::on_actionNetwork_Statistics_activated() { }
void Lumivane::on_actionEditSettings_activated() { }
void Lumivane::onWindowClosed(QObject* window) { }
void Lumivane::onWorkspaceWindowGotFocus(QWidget* window) { }
void Lumivane::on_timelineSlider_valueChanged(double value) { }
void Lumivane::on_timelineSlider_sliderMoved(double value) { }
void Lumivane::on_addLastQueryPushButton_released() { }
void Lumivane::on_removeSelectedQueryPushButton_released() { }
void Lumivane::on_stepBackwardsToolButton_released() { }
void Lumivane::on_stepForwardsToolButton_released() { }
void Lumivane::on_playAnimationToolButton_released() { }
void Lumivane::on_stopAnimationToolButton_released() { }
void Lumivane::animationTimerUpdate() { }
void Lumivane::on_timestampColumnComboBox_currentIndexChanged(int index) { }
void Lumivane::on_visualizationWindow_destroyed(QObject* window) { }
void Lumivane::on_timestampIntervalSpinBox_valueChanged(double value) { }
void Lumivane::on_playbackFPSSpinBox_valueChanged(double value) { }
void Lumivane::on_loopAnimationToolButton_released() { }
void Lumivane::on_actionLoad_Database_triggered() { }
void Lumivane::on_actionUnload_Database_triggered() { }
void Lumivane::on_sqlQueryTool_destroyed(QObject* tool) { }
void Lumivane::on_actionQuit_activated() { }
void Lumivane::on_menu_Recent_Projects_triggered(QAction* action) { }
void Lumivane::on_actionWhat_s_This_activated() { }
void Lumivane::on_actionManual_activated() { }
void Lumivane::on_actionWebsite_activated() { }
void Lumivane::on_actionAbout_activated() { }
void Lumivane::connectActionSlots() { }
