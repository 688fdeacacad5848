<!DOCTYPE Lumivane1>
<LumivaneProject>
 <ProductVersionName type="QString" value="Lumivane Beta 1"/>
 <LayoutVersionNumber type="int" value="0"/>
 <geo_data type="QByteArray" value="AdnQywADAAAAAAAUAAAAKAAABF8AAAODAAAAFAAAACgAAARfAAADgwAAAAAAAAAABQAAAAAUAAAAKAAABF8AAAOD"/>
 <layout_data type="QByteArray" value="AAAA/wAAAAD9AAAAAgAAAAEAAAAAAAAAAPwCAAAAAfsAAAAUAGQAbwBjAGsAVwBpAGQAZwBlAHQAAAAAAP////8AAADcAP///wAAAAMAAARMAAAAWvwBAAAAAfsAAAAYAGQAbwBjAGsAVwBpAGQAZwBlAHQAXwAyAQAAAAAAAARMAAADmwD///8AAARMAAACtwAAAAQAAAAEAAAACAAAAAj8AAAAAQAAAAIAAAABAAAAFgBtAGEAaQBuAFQAbwBvAGwAQgBhAHIBAAAAAP////8AAAAAAAAAAA=="/>
 <LumivaneSettings>
  <versionNumber type="int" value="0"/>
  <functionCallQuery type="QString" value="SELECT FunctionCallFriendlyText, SourceFile, SourceLine, AutoTickCount, TimestampNumeric FROM functionCalls"/>
  <packetLogQuery type="QString" value="SELECT * FROM defaultPacketLogTable"/>
  <networkStatisticsQuery type="QString" value="SELECT * FROM defaultNetworkStatisticsTable"/>
  <postfixTickDefinition type="QString" value="AutoIPAddress,SAME,AutoTickCount,CHANGED,AND"/>
  <Magnitude type="QStringList">
   <listItem value="Magnitude"/>
   <listItem value="Intensity"/>
  </Magnitude>
  <X type="QStringList">
   <listItem value="PositionX"/>
   <listItem value="X"/>
   <listItem value="TimestampNumeric"/>
   <listItem value="Timestamp"/>
  </X>
  <Y type="QStringList">
   <listItem value="PositionY"/>
   <listItem value="Y"/>
   <listItem value="FPS"/>
   <listItem value="lastFPS"/>
   <listItem value="averageFPS"/>
   <listItem value="minFPS"/>
   <listItem value="Magnitude"/>
   <listItem value="Intensity"/>
  </Y>
  <Z type="QStringList">
   <listItem value="PositionZ"/>
   <listItem value="Z"/>
  </Z>
  <Time type="QStringList">
   <listItem value="TimestampNumeric"/>
   <listItem value="Timestamp"/>
  </Time>
  <Color type="QStringList">
   <listItem value="Color"/>
  </Color>
 </LumivaneSettings>
 <Databases type="QStringList">
  <listItem value="@DIR@/log.db"/>
 </Databases>
 <mostRecentProjectPath type="QString" value="@DIR@"/>
 <mostRecentDatabasePath type="QString" value="@DIR@"/>
 <mostRecentLayoutPath type="QString" value=""/>
 <ProductVersionName type="QString" value="Lumivane Beta 1"/>
 <LayoutVersionNumber type="int" value="0"/>
 <SaveableWindow>
  <WindowTypeId type="int" value="0"/>
  <WindowTitle type="QString" value="SQL Query Tool:2 "/>
  <VersionNumber type="int" value="0"/>
  <databases type="QStringList">
   <listItem value="@DIR@/log.db"/>
  </databases>
  <queries type="QStringList">
   <listItem value="SELECT * FROM defaultNetworkStatisticsTable;"/>
  </queries>
  <limitRowsToSpinBox type="QSpinBox" value="1000"/>
  <geo_data type="QByteArray" value="AdnQywADAAAAAAAAAAAAAAAAAgcAAAGPAAAAAAAAAAAAAAIHAAABjwAAAAAAAAAABQAAAAAAAAAAAAAAAgcAAAGP"/>
  <layout_data type="QByteArray" value="AAAA/wAAAAD9AAAAAAAAAgAAAAEKAAAABAAAAAQAAAAIAAAACPwAAAABAAAAAgAAAAEAAAAWAG0AYQBpAG4AVABvAG8AbABCAGEAcgEAAAAA/////wAAAAAAAAAA"/>
 </SaveableWindow>
 <SaveableWindow>
  <WindowTypeId type="int" value="4"/>
  <WindowTitle type="QString" value="Table:3 @DIR@/log.db"/>
  <VersionNumber type="int" value="0"/>
  <databaseNames type="QStringList">
   <listItem value="@DIR@/log.db"/>
  </databaseNames>
  <queries type="QStringList">
   <listItem value="SELECT * FROM defaultNetworkStatisticsTable"/>
  </queries>
  <geo_data type="QByteArray" value="AdnQywADAAAAAAAeAAAAKAAAAa0AAAFTAAAAHgAAACgAAAGtAAABUwAAAAAAAAAABQAAAAAeAAAAKAAAAa0AAAFT"/>
  <layout_data type="QByteArray" value="AAAA/wAAAAD9AAAAAQAAAAMAAAGIAAAAj/wBAAAAAfsAAAAUAGQAbwBjAGsAVwBpAGQAZwBlAHQBAAAAAAAAAYgAAACiAP///wAAAYgAAABOAAAABAAAAAQAAAAIAAAACPwAAAABAAAAAgAAAAEAAAAWAG0AYQBpAG4AVABvAG8AbABCAGEAcgAAAAAA/////wAAAAAAAAAA"/>
  <postfixTickDefinitionLineEdit type="QLineEdit" value="TimestampNumeric,CHANGED"/>
 </SaveableWindow>
 <SaveableWindow>
  <WindowTypeId type="int" value="1"/>
  <WindowTitle type="QString" value="Pie Chart:4 @DIR@/log.db"/>
  <VersionNumber type="int" value="0"/>
  <databaseNames type="QStringList">
   <listItem value="@DIR@/log.db"/>
  </databaseNames>
  <queries type="QStringList">
   <listItem value="SELECT AutoIPAddress, AutoTickCount FROM defaultPacketLogTable"/>
  </queries>
  <geo_data type="QByteArray" value="AdnQywADAAAAAAA8AAAAUAAAAd8AAAGZAAAAPAAAAFAAAAHfAAABmQAAAAAAAAAABQAAAAA8AAAAUAAAAd8AAAGZ"/>
  <layout_data type="QByteArray" value="AAAA/wAAAAD9AAAAAQAAAAMAAAGcAAAAWfwBAAAAAfsAAAAUAGQAbwBjAGsAVwBpAGQAZwBlAHQBAAAAAAAAAZwAAAEtAP///wAAAZwAAACQAAAABAAAAAQAAAAIAAAACPwAAAABAAAAAgAAAAEAAAAWAG0AYQBpAG4AVABvAG8AbABCAGEAcgEAAAAA/////wAAAAAAAAAA"/>
  <queryString type="QString" value="AutoIPAddress,SAME,AutoTickCount,CHANGED,AND"/>
  <colorColumnCombobox type="QComboBox" value="&lt;AutoSelect>"/>
  <labelColumnCombobox type="QComboBox" value="AutoIPAddress"/>
  <valueColumnCombobox type="QComboBox" value="AutoTickCount"/>
 </SaveableWindow>
 <SaveableWindow>
  <WindowTypeId type="int" value="5"/>
  <WindowTitle type="QString" value="Image Viewer:6 "/>
  <VersionNumber type="int" value="0"/>
  <geo_data type="QByteArray" value="AdnQywADAAAAAABaAAAAeAAAAYUAAAFnAAAAWgAAAHgAAAGFAAABZwAAAAAAAAAABQAAAABaAAAAeAAAAYUAAAFn"/>
  <layout_data type="QByteArray" value="AAAA/wAAAAD9AAAAAAAAASQAAACnAAAABAAAAAQAAAAIAAAACPwAAAAA"/>
  <fitToWindowBool type="bool" value="0"/>
  <fileName type="QString" value="@DIR@/picture.png"/>
 </SaveableWindow>
 <queryClipboard type="QStringList">
  <listItem value="SELECT 1"/>
 </queryClipboard>
 <lastQueryLineEdit type="QLineEdit" value="SELECT * FROM defaultNetworkStatisticsTable"/>
</LumivaneProject>
