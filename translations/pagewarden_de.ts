<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>pw::client::AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Pagewarden</source>
        <translation>Pagewarden</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Visit Norvane Software:</source>
        <translation>Norvane Software besuchen:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Watches web pages for you and keeps what changed in your WebBoxes.
Copyright © Norvane Software. All rights reserved.
Pagewarden uses the Qt toolkit (LGPL 3) and libcurl.</source>
        <translation>Beobachtet Webseiten für Sie und legt Änderungen in Ihren WebBoxen ab.
Copyright © Norvane Software. Alle Rechte vorbehalten.
Pagewarden verwendet das Qt-Toolkit (LGPL 3) und libcurl.</translation>
    </message>
</context>
<context>
    <name>pw::client::ActionLogWindow</name>
    <message>
        <source>Pagewarden Error Log</source>
        <translation>Pagewarden-Fehlerprotokoll</translation>
    </message>
    <message>
        <source>Delete Selected</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Delete Entries...</source>
        <translation>Einträge löschen...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>pw::client::BookmarkImportWizard</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Chromium-based browsers</source>
        <translation>Browser auf Chromium-Basis</translation>
    </message>
    <message>
        <source>Chromium, Google Chrome, Microsoft Edge and Brave: every profile.</source>
        <translation>Chromium, Google Chrome, Microsoft Edge und Brave: alle Profile.</translation>
    </message>
    <message>
        <source>Mozilla Firefox</source>
        <translation>Mozilla Firefox</translation>
    </message>
    <message>
        <source>Bookmark file...</source>
        <translation>Lesezeichendatei...</translation>
    </message>
    <message>
        <source>A bookmark file exported from any web browser (HTML).</source>
        <translation>Eine aus einem beliebigen Webbrowser exportierte Lesezeichendatei (HTML).</translation>
    </message>
    <message>
        <source>You must select at least one web browser to continue.</source>
        <translation>Bitte wählen Sie mindestens einen Webbrowser.</translation>
    </message>
    <message>
        <source>No bookmarks could be retrieved from the selected browsers.</source>
        <translation>Aus den gewählten Browsern konnten keine Lesezeichen gelesen werden.</translation>
    </message>
    <message>
        <source>You must select at least one URL to continue.</source>
        <translation>Bitte wählen Sie mindestens eine URL.</translation>
    </message>
    <message>
        <source>Import Bookmark Wizard</source>
        <translation>Lesezeichen-Import-Assistent</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>The Import Bookmark Wizard will automatically retrieve all bookmarks from web browsers on this computer. You will be able to specify which of those bookmarks you would like to monitor on the following page.</source>
        <translation>Der Lesezeichen-Import-Assistent liest alle Lesezeichen der Webbrowser auf diesem Computer ein. Auf der nächsten Seite wählen Sie aus, welche davon Sie beobachten möchten.</translation>
    </message>
    <message>
        <source>Please select the web browsers from which you would like to retrieve bookmarks:</source>
        <translation>Bitte wählen Sie die Webbrowser, deren Lesezeichen Sie einlesen möchten:</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Choose Browsers</source>
        <translation>Browser wählen</translation>
    </message>
    <message>
        <source>Please select the URL(s) you wish to import by clicking the appropriate checkboxes.</source>
        <translation>Bitte wählen Sie die zu importierenden URLs, indem Sie die zugehörigen Kästchen ankreuzen.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Available URL(s) to Import</source>
        <translation>Verfügbare URLs zum Importieren</translation>
    </message>
    <message>
        <source>If you wish to remove a URL from this list, return to the previous page and deselect it.</source>
        <translation>Um eine URL aus dieser Liste zu entfernen, kehren Sie zur vorigen Seite zurück und heben Sie die Auswahl auf.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Selected URL(s)</source>
        <translation>Ausgewählte URLs</translation>
    </message>
    <message>
        <source>Bookmark File</source>
        <translation>Lesezeichendatei</translation>
    </message>
    <message>
        <source>Bookmark files (*.html *.htm);;All files (*)</source>
        <translation>Lesezeichendateien (*.html *.htm);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>URL &quot;%1&quot; already exists in the current URL List. Ignore and continue?</source>
        <translation>Die URL „%1“ steht bereits in der aktuellen URL-Liste. Ignorieren und fortfahren?</translation>
    </message>
</context>
<context>
    <name>pw::client::DefaultsPage</name>
    <message>
        <source>System</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>(takes effect at the next start)</source>
        <translation>(gilt ab dem nächsten Start)</translation>
    </message>
    <message>
        <source>Default URL:</source>
        <translation>Standard-URL:</translation>
    </message>
    <message>
        <source>Prompt upon exiting Pagewarden Server</source>
        <translation>Beim Beenden des Pagewarden-Servers nachfragen</translation>
    </message>
    <message>
        <source>Start Pagewarden Server minimized on System Tray</source>
        <translation>Pagewarden-Server minimiert im Infobereich starten</translation>
    </message>
    <message>
        <source>Start the Pagewarden server when I log in</source>
        <translation>Den Pagewarden-Server bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Scheduled retrievals run only while the server runs.</source>
        <translation>Geplante Abrufe laufen nur, solange der Server läuft.</translation>
    </message>
    <message>
        <source>Play sound effect upon retrieval of new/modified web pages</source>
        <translation>Klang abspielen, wenn neue oder geänderte Webseiten abgerufen wurden</translation>
    </message>
    <message>
        <source>Sound file</source>
        <translation>Klangdatei</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Retrieval Processes:</source>
        <translation>Abrufprozesse:</translation>
    </message>
    <message>
        <source>A page that fails this many runs in a row (1 to 100) is marked as failing.</source>
        <translation>Eine Seite, die so viele Abrufe hintereinander (1 bis 100) scheitert, wird als fehlerhaft markiert.</translation>
    </message>
    <message>
        <source>Mark a page as failing after</source>
        <translation>Seite als fehlerhaft markieren nach</translation>
    </message>
    <message>
        <source>failed runs in a row</source>
        <translation>gescheiterten Abrufen in Folge</translation>
    </message>
    <message>
        <source>New entries detect changes by:</source>
        <translation>Neue Einträge erkennen Änderungen am:</translation>
    </message>
    <message>
        <source>Page text</source>
        <translation>Seitentext</translation>
    </message>
    <message>
        <source>Server date and size</source>
        <translation>Serverdatum und Größe</translation>
    </message>
    <message>
        <source>Specify Sound Effect</source>
        <translation>Klang wählen</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>WAV-Dateien (*.wav)</translation>
    </message>
</context>
<context>
    <name>pw::client::DeleteLogEntriesDialog</name>
    <message>
        <source>Delete Log Entries</source>
        <translation>Protokolleinträge löschen</translation>
    </message>
    <message>
        <source>Please specify the range of log entries you would like to delete:</source>
        <translation>Bitte wählen Sie, welche Protokolleinträge gelöscht werden sollen:</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Delete All Entries</source>
        <translation>Alle Einträge löschen</translation>
    </message>
    <message>
        <source>Today&apos;s Entries</source>
        <translation>Einträge von heute</translation>
    </message>
    <message>
        <source>Older Than One Week </source>
        <translation>Älter als eine Woche</translation>
    </message>
    <message>
        <source>Older Than One Month</source>
        <translation>Älter als einen Monat</translation>
    </message>
</context>
<context>
    <name>pw::client::DialUpPage</name>
    <message>
        <source>Enable Dial-Up Networking</source>
        <translation>DFÜ-Verbindung verwenden</translation>
    </message>
    <message>
        <source>Disconnect Established DUN</source>
        <translation>Bestehende DFÜ-Verbindung trennen</translation>
    </message>
    <message>
        <source>Select a Dial-Up Entry:</source>
        <translation>DFÜ-Verbindung wählen:</translation>
    </message>
    <message>
        <source>Dial-Up Networking Username:</source>
        <translation>DFÜ-Benutzername:</translation>
    </message>
    <message>
        <source>Dial-Up Networking Password:</source>
        <translation>DFÜ-Passwort:</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Mal</translation>
    </message>
    <message>
        <source>Retry Busy / No Answer:</source>
        <translation>Wiederholen bei besetzt/keine Antwort:</translation>
    </message>
</context>
<context>
    <name>pw::client::FontChooser</name>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Farbe:</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
</context>
<context>
    <name>pw::client::FrameChooser</name>
    <message>
        <source>Select a URL</source>
        <translation>URL wählen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>You must select a URL before continuing.</source>
        <translation>Bitte wählen Sie zuerst eine URL.</translation>
    </message>
    <message>
        <source>The URL you entered contains frames. Please select one to monitor from the list and click &apos;OK.&apos;</source>
        <translation>Die eingegebene URL enthält Frames. Bitte wählen Sie in der Liste den Frame, den Sie beobachten möchten, und klicken Sie auf „OK“.</translation>
    </message>
</context>
<context>
    <name>pw::client::GettingStartedDialog</name>
    <message>
        <source>Getting Started with Pagewarden</source>
        <translation>Erste Schritte mit Pagewarden</translation>
    </message>
    <message>
        <source>Welcome to Pagewarden</source>
        <translation>Willkommen bei Pagewarden</translation>
    </message>
    <message>
        <source>Do not show this form at startup</source>
        <translation>Dieses Fenster beim Start nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Pagewarden could not find the URL Library directory. Please re-install.</source>
        <translation>Pagewarden findet den Ordner der URL-Bibliothek nicht. Bitte installieren Sie Pagewarden neu.</translation>
    </message>
    <message>
        <source>The following is a list of steps to help you take advantage of Pagewarden&apos;s many powerful features:</source>
        <translation>Mit diesen Schritten nutzen Sie die vielen Möglichkeiten von Pagewarden:</translation>
    </message>
    <message>
        <source>Take the tutorial: seven short pages that show how Pagewarden watches web pages for you.</source>
        <translation>Lesen Sie die Einführung: sieben kurze Seiten zeigen, wie Pagewarden Webseiten für Sie beobachtet.</translation>
    </message>
    <message>
        <source>Open Tutorial</source>
        <translation>Einführung öffnen</translation>
    </message>
    <message>
        <source>Watch your first page: type its address, and Pagewarden tells you when it changes.</source>
        <translation>Beobachten Sie Ihre erste Seite: Geben Sie ihre Adresse ein, und Pagewarden meldet, wenn sie sich ändert.</translation>
    </message>
    <message>
        <source>Watch a Page</source>
        <translation>Seite beobachten</translation>
    </message>
    <message>
        <source>Create ready-made URL Lists from the URL Library: software releases, security advisories, news, weather and more.</source>
        <translation>Legen Sie fertige URL-Listen aus der URL-Bibliothek an: Software-Versionen, Sicherheitshinweise, Nachrichten, Wetter und mehr.</translation>
    </message>
    <message>
        <source>WebBox Quick Start</source>
        <translation>WebBox-Schnellstart</translation>
    </message>
    <message>
        <source>Choose when Pagewarden checks your pages, and set up reports, shortcuts and your connection.</source>
        <translation>Legen Sie fest, wann Pagewarden Ihre Seiten prüft, und richten Sie Berichte, Verknüpfungen und Ihre Verbindung ein.</translation>
    </message>
    <message>
        <source>Pagewarden Setup</source>
        <translation>Pagewarden-Einrichtung</translation>
    </message>
    <message>
        <source>Read the help pages whenever you want to know more.</source>
        <translation>Lesen Sie die Hilfeseiten, wann immer Sie mehr wissen möchten.</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Hilfe öffnen</translation>
    </message>
</context>
<context>
    <name>pw::client::InformationWindow</name>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>URL Name:</source>
        <translation>URL-Name:</translation>
    </message>
    <message>
        <source>URL Location:</source>
        <translation>URL-Adresse:</translation>
    </message>
    <message>
        <source>Date of Retrieval:</source>
        <translation>Abrufdatum:</translation>
    </message>
    <message>
        <source>Last Modified:</source>
        <translation>Zuletzt geändert:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Local Filename:</source>
        <translation>Lokale Datei:</translation>
    </message>
</context>
<context>
    <name>pw::client::InternetPage</name>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Use Proxy Server</source>
        <translation>Proxyserver verwenden</translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>Select An Agent</source>
        <translation>User-Agent wählen</translation>
    </message>
    <message>
        <source>Transfers Per Host:</source>
        <translation>Übertragungen je Host:</translation>
    </message>
    <message>
        <source>at a time</source>
        <translation>gleichzeitig</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Proxyserver:</translation>
    </message>
    <message>
        <source>Proxy Port:</source>
        <translation>Proxy-Port:</translation>
    </message>
    <message>
        <source>Proxy User:</source>
        <translation>Proxy-Benutzer:</translation>
    </message>
    <message>
        <source>Proxy Password:</source>
        <translation>Proxy-Passwort:</translation>
    </message>
    <message>
        <source>User Agent:</source>
        <translation>User-Agent:</translation>
    </message>
    <message>
        <source>HTTP Timeout:</source>
        <translation>HTTP-Zeitlimit:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Slow Timeout:</source>
        <translation>Zeitlimit ohne Daten:</translation>
    </message>
    <message>
        <source>Byte Threshold:</source>
        <translation>Byte-Schwelle:</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Size Protection:</source>
        <translation>Größenschutz:</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
</context>
<context>
    <name>pw::client::IntervalDialog</name>
    <message>
        <source>Specify an Interval</source>
        <translation>Intervall festlegen</translation>
    </message>
    <message>
        <source>Please specify an interval up to 1000 minutes:</source>
        <translation>Bitte geben Sie ein Intervall von bis zu 1000 Minuten an:</translation>
    </message>
</context>
<context>
    <name>pw::client::LinkWizard</name>
    <message>
        <source>Link Wizard</source>
        <translation>Link-Assistent</translation>
    </message>
    <message>
        <source>Mask Password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>Abrufen</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Zum Anfang</translation>
    </message>
    <message>
        <source>&amp;Drill Down</source>
        <translation>&amp;Vertiefen</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>You must first enter a URL in the URL field.</source>
        <translation>Bitte geben Sie zuerst eine URL in das URL-Feld ein.</translation>
    </message>
    <message>
        <source>Transfer was not completed. </source>
        <translation>Die Übertragung wurde nicht abgeschlossen. </translation>
    </message>
    <message>
        <source>You must first select a URL to drill down.</source>
        <translation>Bitte wählen Sie zuerst eine URL zum Vertiefen.</translation>
    </message>
    <message>
        <source>There are no items to select.</source>
        <translation>Es gibt nichts auszuwählen.</translation>
    </message>
    <message>
        <source>No URLs have been selected to save.</source>
        <translation>Es wurden keine URLs zum Speichern gewählt.</translation>
    </message>
    <message>
        <source>Drill Down</source>
        <translation>Vertiefen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Please enter a URL to spider and a username and password for that page (if required). A list of all links on that page will be displayed in the window below.</source>
        <translation>Bitte geben Sie eine URL ein, deren Links gelesen werden sollen, und, falls nötig, Benutzername und Passwort für diese Seite. Alle Links der Seite erscheinen im Fenster unten.</translation>
    </message>
    <message>
        <source>Once the page has been successfully spidered, a list (if any) of links will be displayed below. Select the ones you would like to add to the current URL List.</source>
        <translation>Sobald die Seite gelesen ist, erscheinen ihre Links (falls vorhanden) unten. Wählen Sie die, die Sie der aktuellen URL-Liste hinzufügen möchten.</translation>
    </message>
    <message>
        <source>Finally, click &apos;OK&apos; to commit these URL(s) to the current URL List. The description field for each of these URL(s) will be left blank until individually edited.</source>
        <translation>Klicken Sie zuletzt auf „OK“, um diese URLs in die aktuelle URL-Liste zu übernehmen. Ihre Beschreibung bleibt leer, bis Sie sie einzeln bearbeiten.</translation>
    </message>
    <message>
        <source>No previous URL is stored in memory. Please enter a URL and click the GET button.</source>
        <translation>Es ist keine frühere URL gespeichert. Bitte geben Sie eine URL ein und klicken Sie auf „Abrufen“.</translation>
    </message>
    <message>
        <source>URL &quot;%1&quot; which you are attempting to add already exists in the current URL List. Ignore and continue?</source>
        <translation>Die URL „%1“, die Sie hinzufügen möchten, steht bereits in der aktuellen URL-Liste. Ignorieren und fortfahren?</translation>
    </message>
</context>
<context>
    <name>pw::client::ListMarks</name>
    <message>
        <source>1 page is failing:</source>
        <translation>1 Seite ist fehlerhaft:</translation>
    </message>
    <message>
        <source>%1 pages are failing:</source>
        <translation>%1 Seiten sind fehlerhaft:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
</context>
<context>
    <name>pw::client::ListNameCheck</name>
    <message>
        <source>the space</source>
        <translation>das Leerzeichen</translation>
    </message>
    <message>
        <source>control characters</source>
        <translation>Steuerzeichen</translation>
    </message>
    <message>
        <source>%1 contains invalid characters. Please re-enter.</source>
        <translation>%1 enthält unzulässige Zeichen. Bitte geben Sie den Namen erneut ein.</translation>
    </message>
    <message>
        <source> Not allowed in a name: %1.</source>
        <translation> In einem Namen nicht erlaubt: %1.</translation>
    </message>
    <message>
        <source> A name cannot be only dots.</source>
        <translation> Ein Name darf nicht nur aus Punkten bestehen.</translation>
    </message>
    <message>
        <source> The program&apos;s own files have that name.</source>
        <translation> Diesen Namen tragen Dateien des Programms selbst.</translation>
    </message>
    <message>
        <source>You must enter a name in this field.</source>
        <translation>Bitte geben Sie in diesem Feld einen Namen ein.</translation>
    </message>
    <message>
        <source>A WebBox or folder by that name already exists.</source>
        <translation>Es gibt bereits eine WebBox oder einen Ordner mit diesem Namen.</translation>
    </message>
</context>
<context>
    <name>pw::client::ListNamePrompt</name>
    <message>
        <source>Save URL List</source>
        <translation>URL-Liste speichern</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Please enter a name for this URL List:</source>
        <translation>Bitte geben Sie einen Namen für diese URL-Liste ein:</translation>
    </message>
</context>
<context>
    <name>pw::client::MainWindow</name>
    <message>
        <source>Retrie&amp;ve All</source>
        <translation>Alle abr&amp;ufen</translation>
    </message>
    <message>
        <source>Retrieve All</source>
        <translation>Alle abrufen</translation>
    </message>
    <message>
        <source>Displays a list of all URL Lists arranged in a hierarchical fashion.</source>
        <translation>Zeigt alle URL-Listen in einer Baumansicht.</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Add URL List</source>
        <translation>URL-Liste hinzufügen</translation>
    </message>
    <message>
        <source>Click here to add a new URL List.</source>
        <translation>Klicken Sie hier, um eine neue URL-Liste anzulegen.</translation>
    </message>
    <message>
        <source>Edit URL List</source>
        <translation>URL-Liste bearbeiten</translation>
    </message>
    <message>
        <source>Click here to edit an existing URL List.</source>
        <translation>Klicken Sie hier, um eine vorhandene URL-Liste zu bearbeiten.</translation>
    </message>
    <message>
        <source>Click here to check web pages in all URL Lists for content changes.</source>
        <translation>Klicken Sie hier, um die Webseiten aller URL-Listen auf Änderungen zu prüfen.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einrichtung</translation>
    </message>
    <message>
        <source>Click here to specify Pagewarden default settings.</source>
        <translation>Klicken Sie hier, um die Grundeinstellungen von Pagewarden festzulegen.</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Click here to view detailed records of URL List retrievals.</source>
        <translation>Klicken Sie hier, um ausführliche Berichte über die Abrufe der URL-Listen zu sehen.</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Click here to open your default external web browser.</source>
        <translation>Klicken Sie hier, um Ihren Standard-Webbrowser zu öffnen.</translation>
    </message>
    <message>
        <source>Toggle View</source>
        <translation>Ansicht umschalten</translation>
    </message>
    <message>
        <source>Click here to alternately hide and show the Pagewarden Tree.</source>
        <translation>Klicken Sie hier, um den Pagewarden-Baum aus- oder einzublenden.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Click here to close Pagewarden.</source>
        <translation>Klicken Sie hier, um Pagewarden zu beenden.</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>&amp;Aktionen</translation>
    </message>
    <message>
        <source>&amp;Add URL List...</source>
        <translation>URL-Liste &amp;hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Edit URL List...</source>
        <translation>URL-Liste &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Setup...</source>
        <translation>&amp;Einrichtung...</translation>
    </message>
    <message>
        <source>&amp;Reports...</source>
        <translation>Be&amp;richte...</translation>
    </message>
    <message>
        <source>Error &amp;Log...</source>
        <translation>&amp;Fehlerprotokoll...</translation>
    </message>
    <message>
        <source>&amp;Web</source>
        <translation>&amp;Web</translation>
    </message>
    <message>
        <source>&amp;Toggle View</source>
        <translation>Ansicht um&amp;schalten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Bee&amp;nden</translation>
    </message>
    <message>
        <source>WebBo&amp;xes</source>
        <translation>WebBo&amp;xen</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Tutorial</source>
        <translation>&amp;Einführung</translation>
    </message>
    <message>
        <source>&amp;Show Hints</source>
        <translation>&amp;Hinweise anzeigen</translation>
    </message>
    <message>
        <source>&amp;Getting Started...</source>
        <translation>Erste &amp;Schritte...</translation>
    </message>
    <message>
        <source>&amp;Norvane Software Home Page</source>
        <translation>&amp;Norvane Software im Web</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Active Web&amp;Box</source>
        <translation>Aktive Web&amp;Box</translation>
    </message>
    <message>
        <source>&amp;Open Graphic-Free</source>
        <translation>&amp;Grafikfrei öffnen</translation>
    </message>
    <message>
        <source>Open &amp;URL</source>
        <translation>&amp;URL öffnen</translation>
    </message>
    <message>
        <source>&amp;New Browser</source>
        <translation>&amp;Neuer Browser</translation>
    </message>
    <message>
        <source>&amp;Active Browser</source>
        <translation>&amp;Aktiver Browser</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>&amp;URL</source>
        <translation>&amp;URL</translation>
    </message>
    <message>
        <source>Date/&amp;Time</source>
        <translation>Datum/&amp;Zeit</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Gelesen</translation>
    </message>
    <message>
        <source>&amp;Newest First</source>
        <translation>&amp;Neueste zuerst</translation>
    </message>
    <message>
        <source>Web &amp;Page</source>
        <translation>Web&amp;seite</translation>
    </message>
    <message>
        <source>&amp;Open In Browser</source>
        <translation>Im Browser ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Active</source>
        <translation>&amp;Aktiv</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Retrieve &amp;Single</source>
        <translation>&amp;Einzeln abrufen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Rese&amp;t</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>Neuer &amp;Ordner</translation>
    </message>
    <message>
        <source>New &amp;URL List</source>
        <translation>&amp;Neue URL-Liste</translation>
    </message>
    <message>
        <source>Doc&amp;ked</source>
        <translation>&amp;Angedockt</translation>
    </message>
    <message>
        <source>Toggle &amp;View</source>
        <translation>Ansicht um&amp;schalten</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>&amp;Minimize All</source>
        <translation>Alle &amp;minimieren</translation>
    </message>
    <message>
        <source>Pagewarden</source>
        <translation>Pagewarden</translation>
    </message>
    <message>
        <source>You must first select a URL List to edit.</source>
        <translation>Bitte wählen Sie zuerst eine URL-Liste zum Bearbeiten.</translation>
    </message>
    <message>
        <source>Web Shortcuts</source>
        <translation>Web-Verknüpfungen</translation>
    </message>
    <message>
        <source>You must first select a URL to open.</source>
        <translation>Bitte wählen Sie zuerst eine URL zum Öffnen.</translation>
    </message>
    <message>
        <source>&amp;Delete URL</source>
        <translation>URL &amp;löschen</translation>
    </message>
    <message>
        <source>You must first select a URL to delete.</source>
        <translation>Bitte wählen Sie zuerst eine URL zum Löschen.</translation>
    </message>
    <message>
        <source>&amp;More Information</source>
        <translation>&amp;Weitere Informationen</translation>
    </message>
    <message>
        <source>You must first select a URL.</source>
        <translation>Bitte wählen Sie zuerst eine URL.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>Last Retrieval: [Completed:%1] [New/Modified:%2] [Unchanged:%3] [Errors:%4] at %5</source>
        <translation>Letzter Abruf: [Abgeschlossen:%1] [Neu/Geändert:%2] [Unverändert:%3] [Fehler:%4] um %5</translation>
    </message>
    <message>
        <source>%1 of %2 pages</source>
        <translation>%1 von %2 Seiten</translation>
    </message>
    <message>
        <source>Retrieving: %1</source>
        <translation>Abruf: %1</translation>
    </message>
    <message>
        <source>Retrieving %1: %2</source>
        <translation>Abruf von %1: %2</translation>
    </message>
</context>
<context>
    <name>pw::client::NameInputDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>pw::client::NotificationsPage</name>
    <message>
        <source>Show a desktop notification when new or changed pages arrive</source>
        <translation>Eine Desktop-Benachrichtigung zeigen, wenn neue oder geänderte Seiten eintreffen</translation>
    </message>
    <message>
        <source>Notification URLs</source>
        <translation>Benachrichtigungs-URLs</translation>
    </message>
    <message>
        <source>for example ntfys://mytopic or tgram://bottoken/chatid</source>
        <translation>zum Beispiel ntfys://meinthema oder tgram://bottoken/chatid</translation>
    </message>
    <message>
        <source>Send a test notification</source>
        <translation>Testbenachrichtigung senden</translation>
    </message>
    <message>
        <source>Send a short message to every URL above, saved or not, and show what Apprise answered</source>
        <translation>Eine kurze Nachricht an jede URL oben senden, gespeichert oder nicht, und Apprises Antwort zeigen</translation>
    </message>
    <message>
        <source>Also send the news, and the pages that begin failing, to these services (Apprise URLs, one per line):</source>
        <translation>Die Neuigkeiten und die Seiten, die fehlerhaft werden, auch an diese Dienste senden (Apprise-URLs, eine je Zeile):</translation>
    </message>
    <message>
        <source>Each line is one service as Apprise writes it: Telegram, Matrix, Signal, ntfy, Gotify, Discord, Slack, e-mail, web hooks and many more. Empty: nothing is sent.</source>
        <translation>Jede Zeile ist ein Dienst in Apprises Schreibweise: Telegram, Matrix, Signal, ntfy, Gotify, Discord, Slack, E-Mail, Webhooks und viele mehr. Leer: es wird nichts gesendet.</translation>
    </message>
    <message>
        <source>The services and how to write their URLs</source>
        <translation>Die Dienste und wie ihre URLs geschrieben werden</translation>
    </message>
    <message>
        <source>Enter at least one notification URL to send a test to.</source>
        <translation>Geben Sie mindestens eine Benachrichtigungs-URL für den Test ein.</translation>
    </message>
    <message>
        <source>Pagewarden test notification</source>
        <translation>Pagewarden-Testbenachrichtigung</translation>
    </message>
    <message>
        <source>This is a test from Pagewarden: its news will reach you here.</source>
        <translation>Dies ist ein Test von Pagewarden: Seine Neuigkeiten werden Sie hier erreichen.</translation>
    </message>
    <message>
        <source>The apprise program was not found. Install the apprise package to send notifications.</source>
        <translation>Das Programm apprise wurde nicht gefunden. Installieren Sie das Paket apprise, um Benachrichtigungen zu senden.</translation>
    </message>
    <message>
        <source>Sending...</source>
        <translation>Wird gesendet...</translation>
    </message>
    <message>
        <source>Sending to %1 services...</source>
        <translation>Wird an %1 Dienste gesendet...</translation>
    </message>
    <message>
        <source>: sent</source>
        <translation>: gesendet</translation>
    </message>
    <message>
        <source>: not sent</source>
        <translation>: nicht gesendet</translation>
    </message>
</context>
<context>
    <name>pw::client::PageFetch</name>
    <message>
        <source>%1 Bytes received on URL.</source>
        <translation>%1 Byte von der URL empfangen.</translation>
    </message>
    <message>
        <source>Another page fetch is running</source>
        <translation>Es läuft bereits ein anderer Seitenabruf</translation>
    </message>
    <message>
        <source>Connection aborted</source>
        <translation>Verbindung abgebrochen</translation>
    </message>
    <message>
        <source>Timed out after 1 second</source>
        <translation>Zeitüberschreitung nach 1 Sekunde</translation>
    </message>
    <message>
        <source>Timed out after %1 seconds</source>
        <translation>Zeitüberschreitung nach %1 Sekunden</translation>
    </message>
</context>
<context>
    <name>pw::client::PageViewer</name>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>An error occured while trying to open your web browser.</source>
        <translation>Beim Öffnen Ihres Webbrowsers ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Link not supported in Graphic-Free Browser.</source>
        <translation>Dieser Link wird im grafikfreien Browser nicht unterstützt.</translation>
    </message>
    <message>
        <source>Graphic-Free Browser</source>
        <translation>Grafikfreier Browser</translation>
    </message>
    <message>
        <source>New Browser</source>
        <translation>Neuer Browser</translation>
    </message>
    <message>
        <source>Active Browser</source>
        <translation>Aktiver Browser</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>There was an error while trying to access the URL of this download. You will not be able to redirect to your browser.</source>
        <translation>Beim Zugriff auf die URL dieser Seite ist ein Fehler aufgetreten. Sie kann nicht an Ihren Browser weitergegeben werden.</translation>
    </message>
    <message>
        <source>Now printing &quot;%1&quot;</source>
        <translation>Jetzt wird „%1“ gedruckt</translation>
    </message>
    <message>
        <source>Unable to parse URL &quot;%1&quot;</source>
        <translation>Die URL „%1“ kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>pw::client::PrintingPage</name>
    <message>
        <source>Display Date</source>
        <translation>Datum anzeigen</translation>
    </message>
    <message>
        <source>Display Name of WebBox</source>
        <translation>Namen der WebBox anzeigen</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriften</translation>
    </message>
    <message>
        <source>Set...</source>
        <translation>Festlegen...</translation>
    </message>
    <message>
        <source>Print Setup...</source>
        <translation>Druckereinrichtung...</translation>
    </message>
    <message>
        <source>Title Font/Size:</source>
        <translation>Schrift/Größe des Titels:</translation>
    </message>
    <message>
        <source>This is what your title will look like at 8pt font. </source>
        <translation>So sieht Ihr Titel in 8-Punkt-Schrift aus. </translation>
    </message>
    <message>
        <source>Subtitles Font/Size:</source>
        <translation>Schrift/Größe der Untertitel:</translation>
    </message>
    <message>
        <source>This is what your subtitle will look like at 8pt font. </source>
        <translation>So sieht Ihr Untertitel in 8-Punkt-Schrift aus. </translation>
    </message>
    <message>
        <source>Main Body Font/Size:</source>
        <translation>Schrift/Größe des Fließtexts:</translation>
    </message>
    <message>
        <source>This is what your body text will look like at 8pt font. </source>
        <translation>So sieht Ihr Fließtext in 8-Punkt-Schrift aus. </translation>
    </message>
</context>
<context>
    <name>pw::client::QuickStartDialog</name>
    <message>
        <source>URL List Quick Start</source>
        <translation>URL-Listen-Schnellstart</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Please select the URL List(s) you would like to create:</source>
        <translation>Bitte wählen Sie die URL-Listen, die angelegt werden sollen:</translation>
    </message>
    <message>
        <source>You must first select a category to add.</source>
        <translation>Bitte wählen Sie zuerst eine Kategorie.</translation>
    </message>
    <message>
        <source>1 URL List has been successfully created.</source>
        <translation>1 URL-Liste wurde angelegt.</translation>
    </message>
    <message>
        <source>%1 URL Lists have been successfully created.</source>
        <translation>%1 URL-Listen wurden angelegt.</translation>
    </message>
</context>
<context>
    <name>pw::client::ReportPreviewDialog</name>
    <message>
        <source>Display/Print</source>
        <translation>Anzeigen/Drucken</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Send to Printer</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Fit To Width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Fit To Height</source>
        <translation>Seitenhöhe</translation>
    </message>
    <message>
        <source>Whole Page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>pw::client::ReportsPage</name>
    <message>
        <source>Enable Reports</source>
        <translation>Berichte erstellen</translation>
    </message>
    <message>
        <source>Report Unchanged</source>
        <translation>Unveränderte melden</translation>
    </message>
    <message>
        <source>E-mail Reports</source>
        <translation>Berichte per E-Mail</translation>
    </message>
    <message>
        <source>E-mail Reports </source>
        <translation>Berichte per E-Mail </translation>
    </message>
    <message>
        <source>E-mail Blank Reports (No Changes)</source>
        <translation>Leere Berichte (ohne Änderungen) per E-Mail</translation>
    </message>
    <message>
        <source>Specify URL Lists</source>
        <translation>URL-Listen festlegen</translation>
    </message>
    <message>
        <source>Add </source>
        <translation>Hinzufügen </translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>SMTP (outgoing) server:</source>
        <translation>SMTP-Server (Postausgang):</translation>
    </message>
    <message>
        <source>Originating Mail Address:</source>
        <translation>Absenderadresse:</translation>
    </message>
    <message>
        <source>Receipt Address:</source>
        <translation>Empfängeradresse:</translation>
    </message>
</context>
<context>
    <name>pw::client::ReportsWindow</name>
    <message>
        <source>Pagewarden Reports</source>
        <translation>Pagewarden-Berichte</translation>
    </message>
    <message>
        <source>Reports are off, so retrievals make no new reports. Turn them on with &quot;Enable Reports&quot; on the Reports page of Actions &gt; Setup.</source>
        <translation>Berichte sind ausgeschaltet, daher erstellen Abrufe keine neuen Berichte. Schalten Sie sie mit „Berichte erstellen“ auf der Seite „Berichte“ unter Aktionen &gt; Einrichtung ein.</translation>
    </message>
    <message>
        <source>Open Report</source>
        <translation>Bericht öffnen</translation>
    </message>
    <message>
        <source>Delete Report</source>
        <translation>Bericht löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>pw::client::SchedulerPage</name>
    <message>
        <source>New Scheduled Time</source>
        <translation>Neue geplante Zeit</translation>
    </message>
    <message>
        <source>AM</source>
        <translation>vorm.</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>nachm.</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>WebBox to retrieve:</source>
        <translation>Abzurufende WebBox:</translation>
    </message>
    <message>
        <source>Currently Scheduled Times:</source>
        <translation>Geplante Zeiten:</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Zeit</translation>
    </message>
    <message>
        <source>WebBox</source>
        <translation>WebBox</translation>
    </message>
    <message>
        <source>Last Run</source>
        <translation>Letzter Lauf</translation>
    </message>
    <message>
        <source>Add New Time</source>
        <translation>Neue Zeit hinzufügen</translation>
    </message>
    <message>
        <source>Add New Time X Minutes</source>
        <translation>Alle X Minuten hinzufügen</translation>
    </message>
    <message>
        <source>Delete Selected Time</source>
        <translation>Gewählte Zeit löschen</translation>
    </message>
</context>
<context>
    <name>pw::client::SetupDialog</name>
    <message>
        <source>Pagewarden Setup</source>
        <translation>Pagewarden-Einrichtung</translation>
    </message>
    <message>
        <source>Scheduler</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Grundeinstellungen</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Dial-Up</source>
        <translation>DFÜ</translation>
    </message>
    <message>
        <source>Web Shortcuts</source>
        <translation>Web-Verknüpfungen</translation>
    </message>
    <message>
        <source>Internet </source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
</context>
<context>
    <name>pw::client::ShortcutTabs</name>
    <message>
        <source>Click here to jump to the web.</source>
        <translation>Klicken Sie hier, um die Seite im Web zu öffnen.</translation>
    </message>
    <message>
        <source>&amp;Modify...</source>
        <translation>&amp;Ändern...</translation>
    </message>
</context>
<context>
    <name>pw::client::ShortcutsPage</name>
    <message>
        <source>Enable Shortcuts</source>
        <translation>Verknüpfungen anzeigen</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
</context>
<context>
    <name>pw::client::StackedWizard</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>pw::client::TreeCommands</name>
    <message>
        <source>Add New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Please enter a name for this new folder:</source>
        <translation>Bitte geben Sie einen Namen für den neuen Ordner ein:</translation>
    </message>
    <message>
        <source>You must first enter a name to add.</source>
        <translation>Bitte geben Sie zuerst einen Namen ein.</translation>
    </message>
    <message>
        <source>A folder or WebBox by that name already exists. Please re-enter.</source>
        <translation>Es gibt bereits einen Ordner oder eine WebBox mit diesem Namen. Bitte geben Sie einen anderen ein.</translation>
    </message>
    <message>
        <source>You cannot rename URL Lists while Pagewarden Server is active.</source>
        <translation>URL-Listen können nicht umbenannt werden, während der Pagewarden-Server arbeitet.</translation>
    </message>
    <message>
        <source>You cannot rename an open WebBox. Please close and try again.</source>
        <translation>Eine geöffnete WebBox kann nicht umbenannt werden. Bitte schließen Sie sie und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Please enter a new name for this Folder/URL List:</source>
        <translation>Bitte geben Sie einen neuen Namen für diesen Ordner bzw. diese URL-Liste ein:</translation>
    </message>
    <message>
        <source>A URL List or folder by this name already exists. Please re-enter.</source>
        <translation>Es gibt bereits eine URL-Liste oder einen Ordner mit diesem Namen. Bitte geben Sie einen anderen ein.</translation>
    </message>
    <message>
        <source>You must enter a name in this field.</source>
        <translation>Bitte geben Sie in diesem Feld einen Namen ein.</translation>
    </message>
    <message>
        <source>The URL List was renamed successfully.</source>
        <translation>Die URL-Liste wurde umbenannt.</translation>
    </message>
    <message>
        <source>Due to missing data files this URL List could not be renamed properly.</source>
        <translation>Wegen fehlender Datendateien konnte diese URL-Liste nicht vollständig umbenannt werden.</translation>
    </message>
    <message>
        <source>There was an error while attempting to rename this URL List.</source>
        <translation>Beim Umbenennen dieser URL-Liste ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>You cannot delete URL Lists while Pagewarden Server is active.</source>
        <translation>URL-Listen können nicht gelöscht werden, während der Pagewarden-Server arbeitet.</translation>
    </message>
    <message>
        <source>You must first select a URL List or folder to delete.</source>
        <translation>Bitte wählen Sie zuerst eine URL-Liste oder einen Ordner zum Löschen.</translation>
    </message>
    <message>
        <source>You must first select a URL List to delete.</source>
        <translation>Bitte wählen Sie zuerst eine URL-Liste zum Löschen.</translation>
    </message>
    <message>
        <source>Are you sure you wish to delete &quot;%1&quot; and all of its contents?</source>
        <translation>Möchten Sie „%1“ mit seinem ganzen Inhalt wirklich löschen?</translation>
    </message>
    <message>
        <source>You must first select a URL List to reset.</source>
        <translation>Bitte wählen Sie zuerst eine URL-Liste zum Zurücksetzen.</translation>
    </message>
    <message>
        <source>You cannot reset URL Lists while Pagewarden Server is active.</source>
        <translation>URL-Listen können nicht zurückgesetzt werden, während der Pagewarden-Server arbeitet.</translation>
    </message>
    <message>
        <source>Are you sure you wish to reset &quot;%1&quot; and all of its contents?</source>
        <translation>Möchten Sie „%1“ mit seinem ganzen Inhalt wirklich zurücksetzen?</translation>
    </message>
</context>
<context>
    <name>pw::client::TutorialWindow</name>
    <message>
        <source>Pagewarden Tutorial</source>
        <translation>Pagewarden-Einführung</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Files are missing from the Pagewarden tutorial. Please re-install.</source>
        <translation>Dateien der Pagewarden-Einführung fehlen. Bitte installieren Sie Pagewarden neu.</translation>
    </message>
    <message>
        <source>Pagewarden Tutorial - Page %1</source>
        <translation>Pagewarden-Einführung - Seite %1</translation>
    </message>
    <message>
        <source>An error occured while trying to open your web browser.</source>
        <translation>Beim Öffnen Ihres Webbrowsers ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
</context>
<context>
    <name>pw::client::UrlEntryDialog</name>
    <message>
        <source>Add/Edit URL</source>
        <translation>URL hinzufügen/bearbeiten</translation>
    </message>
    <message>
        <source>Enter URL</source>
        <translation>URL eingeben</translation>
    </message>
    <message>
        <source>Customize Retrieval</source>
        <translation>Abruf anpassen</translation>
    </message>
    <message>
        <source>Alert Me</source>
        <translation>Benachrichtigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>The name the page has in the list and its WebBox</source>
        <translation>Der Name der Seite in der Liste und in ihrer WebBox</translation>
    </message>
    <message>
        <source>The whole address of the page, such as https://example.org/news.html</source>
        <translation>Die vollständige Adresse der Seite, zum Beispiel https://example.org/news.html</translation>
    </message>
    <message>
        <source>For a page behind a login (basic authentication)</source>
        <translation>Für eine Seite hinter einer Anmeldung (Basic-Authentifizierung)</translation>
    </message>
    <message>
        <source>Stored enciphered with the list</source>
        <translation>Wird verschlüsselt mit der Liste gespeichert</translation>
    </message>
    <message>
        <source>Mask Password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Show the password as dots</source>
        <translation>Das Passwort als Punkte zeigen</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Validate</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Detect changes by</source>
        <translation>Änderungen erkennen am</translation>
    </message>
    <message>
        <source>Page text</source>
        <translation>Seitentext</translation>
    </message>
    <message>
        <source>Server date and size</source>
        <translation>Serverdatum und Größe</translation>
    </message>
    <message>
        <source>Compare the text a reader sees; markup alone is no change</source>
        <translation>Den Text vergleichen, den ein Leser sieht; geändertes Markup allein ist keine Änderung</translation>
    </message>
    <message>
        <source>Trust the date the server sends, or the page&apos;s size</source>
        <translation>Dem Datum des Servers vertrauen, sonst der Größe der Seite</translation>
    </message>
    <message>
        <source>Ignore text matching (one regular expression per line)</source>
        <translation>Text ignorieren, der hierauf passt (ein regulärer Ausdruck je Zeile)</translation>
    </message>
    <message>
        <source>Ignore text matching</source>
        <translation>Zu ignorierender Text</translation>
    </message>
    <message>
        <source>Text that takes no part in the comparison, such as a clock or a counter</source>
        <translation>Text, der nicht verglichen wird, etwa eine Uhrzeit oder ein Zähler</translation>
    </message>
    <message>
        <source>Only what these selectors match is compared; empty: the whole page</source>
        <translation>Nur was diese Selektoren treffen, wird verglichen; leer: die ganze Seite</translation>
    </message>
    <message>
        <source>What these selectors match is never compared</source>
        <translation>Was diese Selektoren treffen, wird nie verglichen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Fetch the page and show the text that is watched</source>
        <translation>Die Seite abrufen und den beobachteten Text zeigen</translation>
    </message>
    <message>
        <source>Render the page with a browser (for pages built by JavaScript)</source>
        <translation>Die Seite mit einem Browser darstellen (für Seiten, die per JavaScript aufgebaut werden)</translation>
    </message>
    <message>
        <source>Load the page in a headless Chromium and watch the text its scripts write</source>
        <translation>Die Seite in einem unsichtbaren Chromium laden und den Text beobachten, den ihre Skripte schreiben</translation>
    </message>
    <message>
        <source>CSS selector, for example #price</source>
        <translation>CSS-Selektor, zum Beispiel #preis</translation>
    </message>
    <message>
        <source>Keep Only Latest Page</source>
        <translation>Nur neueste Seite behalten</translation>
    </message>
    <message>
        <source>Size Priority</source>
        <translation>Größe zuerst</translation>
    </message>
    <message>
        <source>Highlight Changes</source>
        <translation>Änderungen hervorheben</translation>
    </message>
    <message>
        <source>The WebBox keeps only the newest version of this page</source>
        <translation>Die WebBox behält nur die neueste Fassung dieser Seite</translation>
    </message>
    <message>
        <source>Judge by size even when the server sends a date</source>
        <translation>Nach der Größe urteilen, auch wenn der Server ein Datum sendet</translation>
    </message>
    <message>
        <source>Frame the changed passages of the page in the colour below</source>
        <translation>Die geänderten Stellen der Seite in der Farbe unten umrahmen</translation>
    </message>
    <message>
        <source>Change Color will look like this.</source>
        <translation>So sieht die Änderungsfarbe aus.</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Festlegen</translation>
    </message>
    <message>
        <source>Keyword Color will look like this.</source>
        <translation>So sieht die Stichwortfarbe aus.</translation>
    </message>
    <message>
        <source>Enable Keyword Highlighting</source>
        <translation>Stichwörter hervorheben</translation>
    </message>
    <message>
        <source>Set the keywords below in bold colour wherever they appear</source>
        <translation>Die Stichwörter unten überall fett und farbig setzen</translation>
    </message>
    <message>
        <source>Separate keywords with blanks; write a phrase in double quotes</source>
        <translation>Stichwörter durch Leerzeichen trennen; eine Wortgruppe in doppelte Anführungszeichen setzen</translation>
    </message>
    <message>
        <source>Separate keywords with blanks; write a phrase in double quotes.</source>
        <translation>Stichwörter durch Leerzeichen trennen; eine Wortgruppe in doppelte Anführungszeichen setzen.</translation>
    </message>
    <message>
        <source>Match Whole Word Only</source>
        <translation>Nur ganze Wörter</translation>
    </message>
    <message>
        <source>Match Case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>A keyword inside a longer word is not marked</source>
        <translation>Ein Stichwort innerhalb eines längeren Wortes wird nicht markiert</translation>
    </message>
    <message>
        <source>Upper and lower case must match the keyword&apos;s</source>
        <translation>Groß- und Kleinschreibung müssen dem Stichwort entsprechen</translation>
    </message>
    <message>
        <source>Alert me</source>
        <translation>Benachrichtigen</translation>
    </message>
    <message>
        <source>On any change</source>
        <translation>Bei jeder Änderung</translation>
    </message>
    <message>
        <source>Only when one of these holds:</source>
        <translation>Nur wenn eine dieser Bedingungen zutrifft:</translation>
    </message>
    <message>
        <source>Text matching this appears:</source>
        <translation>Text, der hierauf passt, erscheint:</translation>
    </message>
    <message>
        <source>Text that appears</source>
        <translation>Text, der erscheint</translation>
    </message>
    <message>
        <source>Text matching this disappears:</source>
        <translation>Text, der hierauf passt, verschwindet:</translation>
    </message>
    <message>
        <source>Text that disappears</source>
        <translation>Text, der verschwindet</translation>
    </message>
    <message>
        <source>One regular expression per line; letters match in either case.</source>
        <translation>Ein regulärer Ausdruck je Zeile; Groß- und Kleinschreibung spielen keine Rolle.</translation>
    </message>
    <message>
        <source>Text is</source>
        <translation>Text wird</translation>
    </message>
    <message>
        <source>Text is added or removed</source>
        <translation>Text wird hinzugefügt oder entfernt</translation>
    </message>
    <message>
        <source>The number is</source>
        <translation>Die Zahl ist</translation>
    </message>
    <message>
        <source>How the number compares</source>
        <translation>Wie die Zahl verglichen wird</translation>
    </message>
    <message>
        <source>Number to compare with</source>
        <translation>Vergleichszahl</translation>
    </message>
    <message>
        <source>for example 29,99</source>
        <translation>zum Beispiel 29,99</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Ausprobieren</translation>
    </message>
    <message>
        <source>Fetch the page and tell whether its change since the last retrieval would alert</source>
        <translation>Die Seite abrufen und sagen, ob ihre Änderung seit dem letzten Abruf benachrichtigen würde</translation>
    </message>
    <message>
        <source>You must enter a URL and a description before continuing.</source>
        <translation>Bitte geben Sie eine URL und eine Beschreibung ein.</translation>
    </message>
    <message>
        <source>This URL already exists in the current URL List.</source>
        <translation>Diese URL steht bereits in der aktuellen URL-Liste.</translation>
    </message>
    <message>
        <source>You must first enter a URL to validate.</source>
        <translation>Bitte geben Sie zuerst eine URL zum Prüfen ein.</translation>
    </message>
    <message>
        <source>URL has been validated. You may now save.</source>
        <translation>Die URL wurde geprüft. Sie können jetzt speichern.</translation>
    </message>
    <message>
        <source>URL could not be validated. Please re-enter and try again: </source>
        <translation>Die URL konnte nicht geprüft werden. Bitte geben Sie sie erneut ein und versuchen Sie es noch einmal: </translation>
    </message>
    <message>
        <source>You must enter a URL before continuing.</source>
        <translation>Bitte geben Sie zuerst eine URL ein.</translation>
    </message>
    <message>
        <source>Now retrieving referenced URL(s) for &quot;%1&quot;</source>
        <translation>Die verlinkten URLs von „%1“ werden jetzt abgerufen</translation>
    </message>
    <message>
        <source>Transfer was not completed. </source>
        <translation>Die Übertragung wurde nicht abgeschlossen. </translation>
    </message>
    <message>
        <source>No frames were found within the specified URL.</source>
        <translation>Unter der angegebenen URL wurden keine Frames gefunden.</translation>
    </message>
    <message>
        <source>You must first enter a URL to preview.</source>
        <translation>Bitte geben Sie zuerst eine URL für die Vorschau ein.</translation>
    </message>
    <message>
        <source>The page could not be fetched: </source>
        <translation>Die Seite konnte nicht abgerufen werden: </translation>
    </message>
    <message>
        <source>Preview - </source>
        <translation>Vorschau - </translation>
    </message>
    <message>
        <source>The text that is compared:</source>
        <translation>Der verglichene Text:</translation>
    </message>
    <message>
        <source>(no text)</source>
        <translation>(kein Text)</translation>
    </message>
    <message>
        <source>You must first enter a URL to try the rules on.</source>
        <translation>Bitte geben Sie zuerst eine URL ein, an der die Regeln ausprobiert werden.</translation>
    </message>
    <message>
        <source>below</source>
        <translation>unter</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>höchstens</translation>
    </message>
    <message>
        <source>above</source>
        <translation>über</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>mindestens</translation>
    </message>
    <message>
        <source>falls</source>
        <translation>fällt</translation>
    </message>
    <message>
        <source>rises</source>
        <translation>steigt</translation>
    </message>
    <message>
        <source>1. Please enter the URL you wish to monitor. A description of this URL is also required. Invalid URL(s) will be referenced in the Pagewarden Error Log.</source>
        <translation>1. Bitte geben Sie die URL ein, die Sie beobachten möchten, und eine Beschreibung dazu. Ungültige URLs werden im Pagewarden-Fehlerprotokoll vermerkt.</translation>
    </message>
    <message>
        <source>2. We suggest you click &apos;Validate&apos; to ensure the existence of the entered URL.</source>
        <translation>2. Klicken Sie auf „Prüfen“, um sicherzustellen, dass es die eingegebene URL gibt.</translation>
    </message>
    <message>
        <source>3. For HTML pages with frames, Pagewarden can only monitor one frame per URL. If your URL contains frames, please click &apos;Frames&apos; to choose a frame. </source>
        <translation>3. Bei HTML-Seiten mit Frames kann Pagewarden je URL nur einen Frame beobachten. Enthält Ihre URL Frames, klicken Sie auf „Frames“, um einen zu wählen. </translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Watch only these parts (CSS selector or XPath, one per line)</source>
        <translation>Nur diese Teile beobachten (CSS-Selektor oder XPath, einer je Zeile)</translation>
    </message>
    <message>
        <source>Watch only these parts</source>
        <translation>Nur diese Teile beobachten</translation>
    </message>
    <message>
        <source>Leave out these parts</source>
        <translation>Diese Teile auslassen</translation>
    </message>
    <message>
        <source>Take the page once an element matches this selector; empty: once the page has loaded and its network is quiet</source>
        <translation>Die Seite nehmen, sobald ein Element auf diesen Selektor passt; leer: sobald die Seite geladen ist und ihr Netzwerk ruht</translation>
    </message>
    <message>
        <source>Wait for element:</source>
        <translation>Auf Element warten:</translation>
    </message>
    <message>
        <source>HTTP Timeout:</source>
        <translation>HTTP-Zeitlimit:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>The longest a retrieval of this page may take in all</source>
        <translation>Die längste Zeit, die ein Abruf dieser Seite insgesamt dauern darf</translation>
    </message>
    <message>
        <source>Slow Timeout:</source>
        <translation>Zeitlimit ohne Daten:</translation>
    </message>
    <message>
        <source>The longest a retrieval may go without receiving anything</source>
        <translation>Die längste Zeit, die ein Abruf ohne empfangene Daten dauern darf</translation>
    </message>
    <message>
        <source>Byte Threshold:</source>
        <translation>Byte-Schwelle:</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Judged by size, a page is changed when its size moves by more than this</source>
        <translation>Nach Größe beurteilt, gilt eine Seite als geändert, wenn sich ihre Größe um mehr als diesen Wert ändert</translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation>Stichwörter:</translation>
    </message>
    <message>
        <source>One regular expression per line; letters match in either case. A second occurrence of a text counts as appearing.</source>
        <translation>Ein regulärer Ausdruck je Zeile; Groß- und Kleinschreibung spielen keine Rolle. Ein zweites Vorkommen eines Textes gilt als Erscheinen.</translation>
    </message>
    <message>
        <source>added</source>
        <translation>hinzugefügt</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>URL has been validated, but the page has no text without JavaScript.</source>
        <translation>Die URL wurde geprüft, aber die Seite hat ohne JavaScript keinen Text.</translation>
    </message>
    <message>
        <source> Render the page with a browser?</source>
        <translation> Die Seite mit einem Browser darstellen?</translation>
    </message>
    <message>
        <source>The page has no text without JavaScript.</source>
        <translation>Die Seite hat ohne JavaScript keinen Text.</translation>
    </message>
    <message>
        <source>There is no earlier version of this page to compare with: its next retrieval is new and goes to the WebBox.</source>
        <translation>Es gibt keine frühere Fassung dieser Seite zum Vergleichen: Ihr nächster Abruf ist neu und kommt in die WebBox.</translation>
    </message>
    <message>
        <source>The page would fail: </source>
        <translation>Die Seite würde scheitern: </translation>
    </message>
    <message>
        <source>The watched text has not changed since the last retrieval: nothing would be told.</source>
        <translation>Der beobachtete Text hat sich seit dem letzten Abruf nicht geändert: Es würde nichts gemeldet.</translation>
    </message>
    <message>
        <source>This change would alert: %1.</source>
        <translation>Diese Änderung würde benachrichtigen: %1.</translation>
    </message>
    <message>
        <source>This change would not alert: %1. It would be taken in quietly.</source>
        <translation>Diese Änderung würde nicht benachrichtigen: %1. Sie würde still übernommen.</translation>
    </message>
    <message>
        <source>1 element</source>
        <translation>1 Element</translation>
    </message>
    <message>
        <source>%1 elements</source>
        <translation>%1 Elemente</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Watch only %1: %2</source>
        <translation>Nur %1 beobachten: %2</translation>
    </message>
    <message>
        <source>Leave out %1: %2</source>
        <translation>%1 auslassen: %2</translation>
    </message>
    <message>
        <source>The rules look at the watched text (&quot;Page text&quot; on Customize Retrieval). The number is the first number of that text: use &quot;Watch only these parts&quot; to point at the price. A change that meets no rule is taken in quietly: it is not added to the WebBox, and the next retrieval compares with it.</source>
        <translation>Die Regeln prüfen den beobachteten Text („Seitentext“ unter „Abruf anpassen“). Die Zahl ist die erste Zahl dieses Textes: Zeigen Sie mit „Nur diese Teile beobachten“ auf den Preis. Eine Änderung, die keine Regel erfüllt, wird still übernommen: Sie kommt nicht in die WebBox, und der nächste Abruf vergleicht mit ihr.</translation>
    </message>
    <message>
        <source>Line %1 is not a valid regular expression: %2</source>
        <translation>Zeile %1 ist kein gültiger regulärer Ausdruck: %2</translation>
    </message>
    <message>
        <source>Choose at least one rule to be alerted by, or &quot;On any change&quot;</source>
        <translation>Wählen Sie mindestens eine Regel, die benachrichtigen soll, oder „Bei jeder Änderung“</translation>
    </message>
    <message>
        <source>Line %1 of &quot;%2&quot; is not a valid regular expression: %3</source>
        <translation>Zeile %1 von „%2“ ist kein gültiger regulärer Ausdruck: %3</translation>
    </message>
    <message>
        <source>appears</source>
        <translation>erscheint</translation>
    </message>
    <message>
        <source>disappears</source>
        <translation>verschwindet</translation>
    </message>
    <message>
        <source>The number rule is not valid: </source>
        <translation>Die Zahlenregel ist ungültig: </translation>
    </message>
    <message>
        <source>Line %1 of &quot;%2&quot; is not a valid selector: %3</source>
        <translation>Zeile %1 von „%2“ ist kein gültiger Selektor: %3</translation>
    </message>
    <message>
        <source>You have specified an invalid value in the delay field. Please re-enter.</source>
        <translation>Das Feld „HTTP-Zeitlimit“ enthält einen ungültigen Wert. Bitte geben Sie ihn erneut ein.</translation>
    </message>
    <message>
        <source>You have specified an invalid value in the timeout field. Please re-enter.</source>
        <translation>Das Feld „Zeitlimit ohne Daten“ enthält einen ungültigen Wert. Bitte geben Sie ihn erneut ein.</translation>
    </message>
    <message>
        <source>You have specified an invalid value in the size threshold field. Please re-enter.</source>
        <translation>Das Feld „Byte-Schwelle“ enthält einen ungültigen Wert. Bitte geben Sie ihn erneut ein.</translation>
    </message>
</context>
<context>
    <name>pw::client::UrlLibraryWizard</name>
    <message>
        <source>Corresponding URL:</source>
        <translation>Zugehörige URL:</translation>
    </message>
    <message>
        <source>URL Data Directory could not be found. Please re-install.</source>
        <translation>Der Datenordner der URL-Bibliothek wurde nicht gefunden. Bitte installieren Sie Pagewarden neu.</translation>
    </message>
    <message>
        <source>You must select at least one category before continuing.</source>
        <translation>Bitte wählen Sie mindestens eine Kategorie.</translation>
    </message>
    <message>
        <source>You must first select at least one URL before continuing.</source>
        <translation>Bitte wählen Sie zuerst mindestens eine URL.</translation>
    </message>
    <message>
        <source>URL Library</source>
        <translation>URL-Bibliothek</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>URL Library: Categories</source>
        <translation>URL-Bibliothek: Kategorien</translation>
    </message>
    <message>
        <source>Please select the categories you would like to access. You may select multiple categories; however, it is suggested that you view one category at a time. You may access the URL Library as many times as you like, for each URL List.</source>
        <translation>Bitte wählen Sie die Kategorien, die Sie sehen möchten. Sie können mehrere wählen, übersichtlicher ist aber eine nach der anderen. Sie können die URL-Bibliothek für jede URL-Liste so oft öffnen, wie Sie möchten.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>URL Library: Available Titles</source>
        <translation>URL-Bibliothek: Verfügbare Titel</translation>
    </message>
    <message>
        <source>Please select the titles you would like to add to the current URL List. Click a title to see its address.</source>
        <translation>Bitte wählen Sie die Titel, die Sie der aktuellen URL-Liste hinzufügen möchten. Klicken Sie auf einen Titel, um seine Adresse zu sehen.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>URL Library: URL(s) to Add</source>
        <translation>URL-Bibliothek: Hinzuzufügende URLs</translation>
    </message>
    <message>
        <source>Click &apos;Save&apos; to add these URL(s) to the current URL List.</source>
        <translation>Klicken Sie auf „Speichern“, um diese URLs der aktuellen URL-Liste hinzuzufügen.</translation>
    </message>
    <message>
        <source>URL &quot;%1&quot; already exists in the current URL List. Ignore and continue?</source>
        <translation>Die URL „%1“ steht bereits in der aktuellen URL-Liste. Ignorieren und fortfahren?</translation>
    </message>
</context>
<context>
    <name>pw::client::UrlListEditor</name>
    <message>
        <source>Add/Edit URL List</source>
        <translation>URL-Liste hinzufügen/bearbeiten</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Zuletzt geändert</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Last Checked</source>
        <translation>Zuletzt geprüft</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Changes By</source>
        <translation>Änderungen am</translation>
    </message>
    <message>
        <source>Watches</source>
        <translation>Beobachtet</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Link Wizard</source>
        <translation>Link-Assistent</translation>
    </message>
    <message>
        <source>URL Library</source>
        <translation>URL-Bibliothek</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Edit URL</source>
        <translation>URL &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Open URL</source>
        <translation>URL ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Active Browser</source>
        <translation>&amp;Aktiver Browser</translation>
    </message>
    <message>
        <source>&amp;New Browser</source>
        <translation>&amp;Neuer Browser</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>&amp;URL</source>
        <translation>&amp;URL</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>&amp;Größe</translation>
    </message>
    <message>
        <source>Last &amp;Checked</source>
        <translation>Zuletzt ge&amp;prüft</translation>
    </message>
    <message>
        <source>Resul&amp;t</source>
        <translation>&amp;Ergebnis</translation>
    </message>
    <message>
        <source>&amp;Delete URL</source>
        <translation>URL &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Reset URL</source>
        <translation>URL &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>Add URL List: [Untitled]</source>
        <translation>URL-Liste hinzufügen: [Unbenannt]</translation>
    </message>
    <message>
        <source>Edit URL List: [%1]</source>
        <translation>URL-Liste bearbeiten: [%1]</translation>
    </message>
    <message>
        <source>There was an error while loading %1.</source>
        <translation>Beim Laden von %1 ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>The URL List could not be saved: </source>
        <translation>Die URL-Liste konnte nicht gespeichert werden: </translation>
    </message>
    <message>
        <source>You must first select an entry to edit.</source>
        <translation>Bitte wählen Sie zuerst einen Eintrag zum Bearbeiten.</translation>
    </message>
    <message>
        <source>You must first select an entry to reset.</source>
        <translation>Bitte wählen Sie zuerst einen Eintrag zum Zurücksetzen.</translation>
    </message>
    <message>
        <source>You must first select an entry to delete.</source>
        <translation>Bitte wählen Sie zuerst einen Eintrag zum Löschen.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected URL(s) ?</source>
        <translation>Möchten Sie die gewählten URLs wirklich löschen?</translation>
    </message>
    <message>
        <source>You must first select a URL to open.</source>
        <translation>Bitte wählen Sie zuerst eine URL zum Öffnen.</translation>
    </message>
    <message>
        <source>Do you wish to save changes to this URL List?</source>
        <translation>Möchten Sie die Änderungen an dieser URL-Liste speichern?</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source> (leaving out %1)</source>
        <translation> (ohne %1)</translation>
    </message>
    <message>
        <source>Any change</source>
        <translation>Jede Änderung</translation>
    </message>
    <message>
        <source>appears: %1</source>
        <translation>erscheint: %1</translation>
    </message>
    <message>
        <source>disappears: %1</source>
        <translation>verschwindet: %1</translation>
    </message>
    <message>
        <source>additions</source>
        <translation>Hinzufügungen</translation>
    </message>
    <message>
        <source>removals</source>
        <translation>Entfernungen</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>Page text</source>
        <translation>Seitentext</translation>
    </message>
    <message>
        <source>Date and size</source>
        <translation>Datum und Größe</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Add URL</source>
        <translation>URL hinzufügen</translation>
    </message>
    <message>
        <source>Edit URL</source>
        <translation>URL bearbeiten</translation>
    </message>
    <message>
        <source>Delete URL</source>
        <translation>URL löschen</translation>
    </message>
    <message>
        <source>Reset URL</source>
        <translation>URL zurücksetzen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>This page has failed %1 runs in a row: </source>
        <translation>Diese Seite ist %1 Abrufe in Folge gescheitert: </translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Changed, no alert</source>
        <translation>Geändert, ohne Benachrichtigung</translation>
    </message>
</context>
<context>
    <name>pw::client::UrlTree</name>
    <message>
        <source>Displays a list of all URL Lists arranged in a hierarchical fashion.</source>
        <translation>Zeigt alle URL-Listen in einer Baumansicht.</translation>
    </message>
    <message>
        <source>, %1 unread</source>
        <translation>, %1 ungelesen</translation>
    </message>
    <message>
        <source>, failing</source>
        <translation>, fehlerhaft</translation>
    </message>
</context>
<context>
    <name>pw::client::WebBoxWindow</name>
    <message>
        <source>Displays a list of pages in your URL List with content changes.</source>
        <translation>Zeigt die Seiten Ihrer URL-Liste mit geändertem Inhalt.</translation>
    </message>
    <message>
        <source>&amp;Open Graphic-Free</source>
        <translation>&amp;Grafikfrei öffnen</translation>
    </message>
    <message>
        <source>Open &amp;URL</source>
        <translation>&amp;URL öffnen</translation>
    </message>
    <message>
        <source>&amp;New Browser</source>
        <translation>&amp;Neuer Browser</translation>
    </message>
    <message>
        <source>&amp;Active Browser</source>
        <translation>&amp;Aktiver Browser</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>&amp;URL</source>
        <translation>&amp;URL</translation>
    </message>
    <message>
        <source>Date/&amp;Time</source>
        <translation>Datum/&amp;Zeit</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Gelesen</translation>
    </message>
    <message>
        <source>&amp;Newest First</source>
        <translation>&amp;Neueste zuerst</translation>
    </message>
    <message>
        <source>&amp;Delete URL</source>
        <translation>URL &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;More Information</source>
        <translation>&amp;Weitere Informationen</translation>
    </message>
    <message>
        <source>There was an error while trying to read one of your WebBoxes.</source>
        <translation>Beim Lesen einer Ihrer WebBoxen ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>An error occurred while trying to save your WebBox.</source>
        <translation>Beim Speichern Ihrer WebBox ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>You must first select a URL to open.</source>
        <translation>Bitte wählen Sie zuerst eine URL zum Öffnen.</translation>
    </message>
    <message>
        <source>An error occured while trying to open your web browser.</source>
        <translation>Beim Öffnen Ihres Webbrowsers ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>You must first select an entry to delete.</source>
        <translation>Bitte wählen Sie zuerst einen Eintrag zum Löschen.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete selected URL(s) ?</source>
        <translation>Möchten Sie die gewählten URLs wirklich löschen?</translation>
    </message>
    <message>
        <source>You must first select a WebBox entry.</source>
        <translation>Bitte wählen Sie zuerst einen WebBox-Eintrag.</translation>
    </message>
    <message>
        <source>All window handles have been used.</source>
        <translation>Alle Fensterplätze sind belegt.</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Zeit</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Whether the page was new to the list or had changed</source>
        <translation>Ob die Seite neu in der Liste war oder sich geändert hatte</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Corresponding local HTML file could not be found. Please retrieve this WebBox again.</source>
        <translation>Die zugehörige lokale HTML-Datei wurde nicht gefunden. Bitte rufen Sie diese WebBox erneut ab.</translation>
    </message>
    <message>
        <source>Graphic-Free (%1) [%2 ... %3]</source>
        <translation>Grafikfrei (%1) [%2 ... %3]</translation>
    </message>
</context>
<context>
    <name>pw::client::WebBoxWindows</name>
    <message>
        <source>The selected WebBox cannot be found. You will need to delete this WebBox from your system.</source>
        <translation>Die gewählte WebBox wurde nicht gefunden. Sie müssen diese WebBox von Ihrem System löschen.</translation>
    </message>
    <message>
        <source>All window handles have been used.</source>
        <translation>Alle Fensterplätze sind belegt.</translation>
    </message>
</context>
<context>
    <name>pw::client::WelcomeSplash</name>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Web-page change monitor</source>
        <translation>Überwacht Webseiten auf Änderungen</translation>
    </message>
</context>
<context>
    <name>pw::client::autostart</name>
    <message>
        <source>The folder %1 cannot be created.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 cannot be removed.</source>
        <translation>%1 kann nicht entfernt werden.</translation>
    </message>
</context>
<context>
    <name>pw::client::text</name>
    <message>
        <source>Pagewarden Idle.</source>
        <translation>Pagewarden ist bereit.</translation>
    </message>
    <message>
        <source>Pagewarden Data Transfer Active.</source>
        <translation>Pagewarden überträgt Daten.</translation>
    </message>
    <message>
        <source>The Pagewarden Server could not be found. Please re-install Pagewarden.</source>
        <translation>Der Pagewarden-Server wurde nicht gefunden. Bitte installieren Sie Pagewarden neu.</translation>
    </message>
    <message>
        <source>Unable to connect to the Pagewarden Server. Please check your Pagewarden installation.</source>
        <translation>Keine Verbindung zum Pagewarden-Server. Bitte prüfen Sie Ihre Pagewarden-Installation.</translation>
    </message>
    <message>
        <source>Pagewarden must terminate, due to a system error, inability to communicate with the Pagewarden Server, or low system resources. Please restart.</source>
        <translation>Pagewarden muss beendet werden: ein Systemfehler, keine Verbindung zum Pagewarden-Server oder zu wenig Systemressourcen. Bitte starten Sie neu.</translation>
    </message>
    <message>
        <source>Action could not be completed. Pagewarden Server is not available.</source>
        <translation>Die Aktion konnte nicht ausgeführt werden. Der Pagewarden-Server ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>There was a transaction error with the server. This problem has been corrected.</source>
        <translation>Bei der Verbindung mit dem Server ist ein Fehler aufgetreten. Das Problem wurde behoben.</translation>
    </message>
    <message>
        <source>New URLs have been retrieved since your last Pagewarden session.</source>
        <translation>Seit Ihrer letzten Pagewarden-Sitzung wurden neue URLs abgerufen.</translation>
    </message>
    <message>
        <source>An error occured while trying to open your web browser.</source>
        <translation>Beim Öffnen Ihres Webbrowsers ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>There was an error while trying to access your log file. Reset Pagewarden and try again.</source>
        <translation>Beim Zugriff auf Ihre Protokolldatei ist ein Fehler aufgetreten. Setzen Sie Pagewarden zurück und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>There are no log entries to display.</source>
        <translation>Es gibt keine Protokolleinträge.</translation>
    </message>
    <message>
        <source>Loading Logs...</source>
        <translation>Protokolle werden geladen...</translation>
    </message>
    <message>
        <source>No web browser could be started to open &quot;%1&quot;. Set a default web browser in your desktop&apos;s settings, or copy the address into a browser.</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um „%1“ zu öffnen. Legen Sie in den Einstellungen Ihres Desktops einen Standard-Webbrowser fest oder kopieren Sie die Adresse in einen Browser.</translation>
    </message>
    <message>
        <source>No printer is set up, so nothing was printed. Add a printer in your desktop&apos;s printer settings, then print again.</source>
        <translation>Es ist kein Drucker eingerichtet, daher wurde nichts gedruckt. Richten Sie in den Druckereinstellungen Ihres Desktops einen Drucker ein und drucken Sie erneut.</translation>
    </message>
    <message>
        <source>You must select a dial-up networking entry to use by clicking its name.</source>
        <translation>Bitte wählen Sie eine DFÜ-Verbindung, indem Sie auf ihren Namen klicken.</translation>
    </message>
    <message>
        <source>You must enter both a password and username for dial-up networking.</source>
        <translation>Bitte geben Sie für die DFÜ-Verbindung Benutzername und Passwort ein.</translation>
    </message>
    <message>
        <source>You must enter a value for number of retries.</source>
        <translation>Bitte geben Sie die Zahl der Wiederholungen ein.</translation>
    </message>
    <message>
        <source>You have entered an invalid value for number of retries.</source>
        <translation>Die Zahl der Wiederholungen ist ungültig.</translation>
    </message>
    <message>
        <source>You must enter an SMTP server for E-mail Reports.</source>
        <translation>Bitte geben Sie für Berichte per E-Mail einen SMTP-Server ein.</translation>
    </message>
    <message>
        <source>You must enter an originating address for E-mail Reports.</source>
        <translation>Bitte geben Sie für Berichte per E-Mail eine Absenderadresse ein.</translation>
    </message>
    <message>
        <source>You must enter a valid &quot;from&quot; address.</source>
        <translation>Bitte geben Sie eine gültige Absenderadresse ein.</translation>
    </message>
    <message>
        <source>You must enter a receipt address for E-mail Reports.</source>
        <translation>Bitte geben Sie für Berichte per E-Mail eine Empfängeradresse ein.</translation>
    </message>
    <message>
        <source>You must enter a valid &quot;receipt&quot; address.</source>
        <translation>Bitte geben Sie eine gültige Empfängeradresse ein.</translation>
    </message>
    <message>
        <source>You have entered an invalid proxy port.</source>
        <translation>Der Proxy-Port ist ungültig.</translation>
    </message>
    <message>
        <source>You must enter a valid proxy server.</source>
        <translation>Bitte geben Sie einen gültigen Proxyserver ein.</translation>
    </message>
    <message>
        <source>You must enter a valid HTTP Timeout value.</source>
        <translation>Bitte geben Sie ein gültiges HTTP-Zeitlimit ein.</translation>
    </message>
    <message>
        <source>You must enter a valid Slow Timeout value.</source>
        <translation>Bitte geben Sie ein gültiges Zeitlimit ohne Daten ein.</translation>
    </message>
    <message>
        <source>You must enter a valid Byte Threshold value.</source>
        <translation>Bitte geben Sie eine gültige Byte-Schwelle ein.</translation>
    </message>
    <message>
        <source>You must enter a valid Size Protection value.</source>
        <translation>Bitte geben Sie einen gültigen Größenschutz ein.</translation>
    </message>
    <message>
        <source>You must enter a valid number of failed runs in a row, between 1 and 100, after which a page counts as failing.</source>
        <translation>Bitte geben Sie eine gültige Zahl gescheiterter Abrufe in Folge zwischen 1 und 100 ein, nach der eine Seite als fehlerhaft gilt.</translation>
    </message>
    <message>
        <source>You must enter a valid Size Protection value, between 1 and 100 percent. </source>
        <translation>Bitte geben Sie einen gültigen Größenschutz zwischen 1 und 100 Prozent ein. </translation>
    </message>
    <message>
        <source>You must specify both an hour and minute to add a schedule entry.</source>
        <translation>Bitte geben Sie für einen Zeitplaneintrag Stunde und Minute an.</translation>
    </message>
    <message>
        <source>This minute entry is invalid.</source>
        <translation>Diese Minutenangabe ist ungültig.</translation>
    </message>
    <message>
        <source>You must specify a WebBox to schedule.</source>
        <translation>Bitte geben Sie die WebBox an, die abgerufen werden soll.</translation>
    </message>
    <message>
        <source>You have already added this time and URL List schedule.</source>
        <translation>Diese Zeit mit dieser URL-Liste ist bereits geplant.</translation>
    </message>
    <message>
        <source>You must first select a scheduled item to delete.</source>
        <translation>Bitte wählen Sie zuerst einen geplanten Eintrag zum Löschen.</translation>
    </message>
    <message>
        <source>You must enter a valid integer value in the interval field.</source>
        <translation>Bitte geben Sie im Intervallfeld eine gültige ganze Zahl ein.</translation>
    </message>
    <message>
        <source>You have specified a value greater than one thousand. Please re-enter.</source>
        <translation>Der Wert ist größer als tausend. Bitte geben Sie ihn erneut ein.</translation>
    </message>
    <message>
        <source>You must first select a URL List to add.</source>
        <translation>Bitte wählen Sie zuerst eine URL-Liste zum Hinzufügen.</translation>
    </message>
    <message>
        <source>All WebBoxes are already being monitored.</source>
        <translation>Alle WebBoxen werden bereits berichtet.</translation>
    </message>
    <message>
        <source>URL List &quot;</source>
        <translation>URL-Liste „</translation>
    </message>
    <message>
        <source>&quot; is already being reported.</source>
        <translation>“ wird bereits berichtet.</translation>
    </message>
    <message>
        <source>Some WebBoxes are already being reported. By selecting all WebBoxes, these specific entries will be cleared. Press OK to continue.</source>
        <translation>Einige WebBoxen werden bereits berichtet. Wenn Sie alle WebBoxen wählen, werden diese einzelnen Einträge entfernt. Klicken Sie auf OK, um fortzufahren.</translation>
    </message>
    <message>
        <source>You must first select an item to delete.</source>
        <translation>Bitte wählen Sie zuerst einen Eintrag zum Löschen.</translation>
    </message>
    <message>
        <source>You have already added the maximum number of shortcuts.</source>
        <translation>Sie haben bereits die größte Zahl an Verknüpfungen angelegt.</translation>
    </message>
    <message>
        <source>You must first enter a URL in the URL field.</source>
        <translation>Bitte geben Sie zuerst eine URL in das URL-Feld ein.</translation>
    </message>
    <message>
        <source>You have illegal characters in the URL field.</source>
        <translation>Das URL-Feld enthält unzulässige Zeichen.</translation>
    </message>
    <message>
        <source>You have illegal characters in the URL field. Please re-enter.</source>
        <translation>Das URL-Feld enthält unzulässige Zeichen. Bitte geben Sie die URL erneut ein.</translation>
    </message>
    <message>
        <source>You must first enter a name in the description field.</source>
        <translation>Bitte geben Sie zuerst einen Namen in das Beschreibungsfeld ein.</translation>
    </message>
    <message>
        <source>You have illegal characters in the description field. Please re-enter.</source>
        <translation>Das Beschreibungsfeld enthält unzulässige Zeichen. Bitte geben Sie die Beschreibung erneut ein.</translation>
    </message>
    <message>
        <source>You have already entered a URL with this description.</source>
        <translation>Es gibt bereits eine URL mit dieser Beschreibung.</translation>
    </message>
    <message>
        <source>You must first select a URL Shortcut to delete.</source>
        <translation>Bitte wählen Sie zuerst eine Verknüpfung zum Löschen.</translation>
    </message>
    <message>
        <source>You must first select a URL Shortcut to modify.</source>
        <translation>Bitte wählen Sie zuerst eine Verknüpfung zum Ändern.</translation>
    </message>
    <message>
        <source>There are no Web Shortcuts to reorder.</source>
        <translation>Es gibt keine Web-Verknüpfungen zum Umordnen.</translation>
    </message>
    <message>
        <source>You must first select a Web Shortcut to move.</source>
        <translation>Bitte wählen Sie zuerst eine Web-Verknüpfung zum Verschieben.</translation>
    </message>
    <message>
        <source>The sound file you selected does not exist. Please choose another file.</source>
        <translation>Die gewählte Klangdatei gibt es nicht. Bitte wählen Sie eine andere Datei.</translation>
    </message>
    <message>
        <source>Scheduled retrievals run only while the Pagewarden server is running. Start the Pagewarden server when you log in?</source>
        <translation>Geplante Abrufe laufen nur, solange der Pagewarden-Server läuft. Den Pagewarden-Server bei der Anmeldung starten?</translation>
    </message>
    <message>
        <source>The Pagewarden server&apos;s start at login could not be changed: </source>
        <translation>Der Start des Pagewarden-Servers bei der Anmeldung konnte nicht geändert werden: </translation>
    </message>
    <message>
        <source>You must first select a report to open.</source>
        <translation>Bitte wählen Sie zuerst einen Bericht zum Öffnen.</translation>
    </message>
    <message>
        <source>There was an error while loading the Reports Index.</source>
        <translation>Beim Laden des Berichtsverzeichnisses ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>There has been an error while trying to load reports. The Reports Index may be corrupted.</source>
        <translation>Beim Laden der Berichte ist ein Fehler aufgetreten. Das Berichtsverzeichnis ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>An error occurred while trying to generate your report. The default printer may not be installed.</source>
        <translation>Beim Erstellen Ihres Berichts ist ein Fehler aufgetreten. Möglicherweise ist kein Standarddrucker eingerichtet.</translation>
    </message>
    <message>
        <source>You must first select a report to delete.</source>
        <translation>Bitte wählen Sie zuerst einen Bericht zum Löschen.</translation>
    </message>
    <message>
        <source>Are you sure you wish to delete the selected report(s) ?</source>
        <translation>Möchten Sie die gewählten Berichte wirklich löschen?</translation>
    </message>
    <message>
        <source>There are no more pages in this direction.</source>
        <translation>In dieser Richtung gibt es keine weiteren Seiten.</translation>
    </message>
    <message>
        <source>No document information is available for printing.</source>
        <translation>Es gibt nichts zu drucken.</translation>
    </message>
    <message>
        <source>Printing has been canceled.</source>
        <translation>Der Druck wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The Reports Index could not be written. The reports you deleted may show again.</source>
        <translation>Das Berichtsverzeichnis konnte nicht geschrieben werden. Die gelöschten Berichte erscheinen möglicherweise wieder.</translation>
    </message>
    <message>
        <source>You must first select an entry to delete.</source>
        <translation>Bitte wählen Sie zuerst einen Eintrag zum Löschen.</translation>
    </message>
    <message>
        <source>Deletion complete.</source>
        <translation>Löschen abgeschlossen.</translation>
    </message>
</context>
<context>
    <name>pw::gui::HelpWindow</name>
    <message>
        <source>Pagewarden Help</source>
        <translation>Pagewarden-Hilfe</translation>
    </message>
</context>
<context>
    <name>pw::page::AlertRules</name>
    <message>
        <source>is below</source>
        <translation>liegt unter</translation>
    </message>
    <message>
        <source>is not below</source>
        <translation>liegt nicht unter</translation>
    </message>
    <message>
        <source>is at most</source>
        <translation>ist höchstens</translation>
    </message>
    <message>
        <source>is above</source>
        <translation>liegt über</translation>
    </message>
    <message>
        <source>is not above</source>
        <translation>liegt nicht über</translation>
    </message>
    <message>
        <source>is at least</source>
        <translation>ist mindestens</translation>
    </message>
    <message>
        <source>falls</source>
        <translation>fällt</translation>
    </message>
    <message>
        <source>does not fall</source>
        <translation>fällt nicht</translation>
    </message>
    <message>
        <source>rises</source>
        <translation>steigt</translation>
    </message>
    <message>
        <source>does not rise</source>
        <translation>steigt nicht</translation>
    </message>
    <message>
        <source>the number %1 from %2 to %3</source>
        <translation>die Zahl %1 von %2 auf %3</translation>
    </message>
    <message>
        <source>the number %1 %2 %3</source>
        <translation>die Zahl %1 %2 %3</translation>
    </message>
    <message>
        <source>every change alerts</source>
        <translation>jede Änderung benachrichtigt</translation>
    </message>
    <message>
        <source>text matching &quot;%1&quot; appears (&quot;%2&quot;)</source>
        <translation>Text, der auf „%1“ passt, erscheint („%2“)</translation>
    </message>
    <message>
        <source>no text matching &quot;%1&quot; appears</source>
        <translation>kein Text, der auf „%1“ passt, erscheint</translation>
    </message>
    <message>
        <source>text matching &quot;%1&quot; disappears (&quot;%2&quot;)</source>
        <translation>Text, der auf „%1“ passt, verschwindet („%2“)</translation>
    </message>
    <message>
        <source>no text matching &quot;%1&quot; disappears</source>
        <translation>kein Text, der auf „%1“ passt, verschwindet</translation>
    </message>
    <message>
        <source>text is added</source>
        <translation>Text wird hinzugefügt</translation>
    </message>
    <message>
        <source>no text is added</source>
        <translation>kein Text wird hinzugefügt</translation>
    </message>
    <message>
        <source>text is removed</source>
        <translation>Text wird entfernt</translation>
    </message>
    <message>
        <source>no text is removed</source>
        <translation>kein Text wird entfernt</translation>
    </message>
    <message>
        <source>no number could be read from the previous text</source>
        <translation>aus dem vorigen Text ließ sich keine Zahl lesen</translation>
    </message>
    <message>
        <source>no number could be read from the current text</source>
        <translation>aus dem aktuellen Text ließ sich keine Zahl lesen</translation>
    </message>
</context>
<context>
    <name>pw::server::ClosePrompt</name>
    <message>
        <source>Do not ask this question again.</source>
        <translation>Diese Frage nicht mehr stellen.</translation>
    </message>
    <message>
        <source>Exit Pagewarden</source>
        <translation>Pagewarden beenden</translation>
    </message>
    <message>
        <source>Pagewarden will not be able to automatically monitor web pages if you close the main program. To place Pagewarden on your system tray, click &apos;Tray.&apos; Otherwise, click &apos;Exit&apos; to close the program.</source>
        <translation>Wenn Sie das Hauptprogramm schließen, kann Pagewarden Webseiten nicht mehr selbsttätig beobachten. Klicken Sie auf „Infobereich“, um Pagewarden in den Infobereich zu legen, sonst auf „Beenden“.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Transfer Active: </source>
        <translation>Übertragung aktiv: </translation>
    </message>
</context>
<context>
    <name>pw::server::Dialer</name>
    <message>
        <source>Dial-Up Networking: Connecting...</source>
        <translation>DFÜ-Netzwerk: Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Dial-Up Networking: Connected.</source>
        <translation>DFÜ-Netzwerk: Verbunden.</translation>
    </message>
    <message>
        <source>Dial-Up Networking: Unable to connect, Redialing...</source>
        <translation>DFÜ-Netzwerk: Keine Verbindung, erneute Anwahl...</translation>
    </message>
    <message>
        <source>Dial-Up Networking: Disconnecting...</source>
        <translation>DFÜ-Netzwerk: Verbindung wird getrennt...</translation>
    </message>
    <message>
        <source>Dial-Up Networking: Disconnected.</source>
        <translation>DFÜ-Netzwerk: Getrennt.</translation>
    </message>
    <message>
        <source>Dial-Up Networking: Aborted.</source>
        <translation>DFÜ-Netzwerk: Abgebrochen.</translation>
    </message>
</context>
<context>
    <name>pw::server::MainWindow</name>
    <message>
        <source>Pagewarden Server</source>
        <translation>Pagewarden-Server</translation>
    </message>
    <message>
        <source>Retrieve %1:</source>
        <translation>Abruf %1:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Activate Client</source>
        <translation>&amp;Client aktivieren</translation>
    </message>
    <message>
        <source>&amp;Close Server</source>
        <translation>&amp;Server beenden</translation>
    </message>
    <message>
        <source>Pagewarden Client could not be activated.</source>
        <translation>Der Pagewarden-Client konnte nicht aktiviert werden.</translation>
    </message>
    <message>
        <source>The Pagewarden Client could not be found. Please re-install.</source>
        <translation>Der Pagewarden-Client wurde nicht gefunden. Bitte installieren Sie Pagewarden neu.</translation>
    </message>
    <message>
        <source>No transfers are currently active.</source>
        <translation>Zurzeit laufen keine Übertragungen.</translation>
    </message>
    <message>
        <source>You cannot close the Server while Pagewarden clients are connected.</source>
        <translation>Der Server kann nicht beendet werden, solange Pagewarden-Clients verbunden sind.</translation>
    </message>
    <message>
        <source>Completed:</source>
        <translation>Abgeschlossen:</translation>
    </message>
    <message>
        <source>New/Modified:</source>
        <translation>Neu/Geändert:</translation>
    </message>
    <message>
        <source>Unchanged:</source>
        <translation>Unverändert:</translation>
    </message>
    <message>
        <source>Errors:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>Queue:</source>
        <translation>Warteschlange:</translation>
    </message>
    <message>
        <source>Pagewarden Idle.</source>
        <translation>Pagewarden ist bereit.</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
</context>
<context>
    <name>pw::server::QueueWindow</name>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>URLs in Retrieval Queue</source>
        <translation>URLs in der Abrufwarteschlange</translation>
    </message>
    <message>
        <source>URL List</source>
        <translation>URL-Liste</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>URLs in queue as of:</source>
        <translation>URLs in der Warteschlange, Stand:</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>There are no items in the Queue to display.</source>
        <translation>Die Warteschlange ist leer.</translation>
    </message>
</context>
<context>
    <name>pw::server::RunEngine</name>
    <message>
        <source>Pagewarden Data Transfer Active</source>
        <translation>Pagewarden überträgt Daten</translation>
    </message>
    <message>
        <source>Pagewarden Idle.</source>
        <translation>Pagewarden ist bereit.</translation>
    </message>
    <message>
        <source>Pagewarden Data Transfer Active.</source>
        <translation>Pagewarden überträgt Daten.</translation>
    </message>
    <message>
        <source>Processing Reports...</source>
        <translation>Berichte werden erstellt...</translation>
    </message>
    <message>
        <source>E-Mailing Reports.</source>
        <translation>Berichte werden gemailt.</translation>
    </message>
</context>
<context>
    <name>pw::server::RunNotifier</name>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>1 page is failing</source>
        <translation>1 Seite ist fehlerhaft</translation>
    </message>
    <message>
        <source>%1 pages are failing</source>
        <translation>%1 Seiten sind fehlerhaft</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>1 new or changed page</source>
        <translation>1 neue oder geänderte Seite</translation>
    </message>
    <message>
        <source>%1 new or changed pages</source>
        <translation>%1 neue oder geänderte Seiten</translation>
    </message>
    <message>
        <source> (new)</source>
        <translation> (neu)</translation>
    </message>
    <message>
        <source> (changed)</source>
        <translation> (geändert)</translation>
    </message>
    <message>
        <source>Click to open Pagewarden.</source>
        <translation>Klicken Sie, um Pagewarden zu öffnen.</translation>
    </message>
    <message>
        <source>Click to open the WebBox of %1.</source>
        <translation>Klicken Sie, um die WebBox von %1 zu öffnen.</translation>
    </message>
</context>
<context>
    <name>pw::server::ServiceNotices</name>
    <message>
        <source>(new) </source>
        <translation>(neu) </translation>
    </message>
    <message>
        <source>(changed) </source>
        <translation>(geändert) </translation>
    </message>
</context>
<context>
    <name>pw::server::SlotPool</name>
    <message>
        <source>Processing %1</source>
        <translation>Verarbeitung von %1</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
    <message>
        <source>Rendering %1</source>
        <translation>Darstellung von %1</translation>
    </message>
    <message>
        <source>Transfer Completed on %1</source>
        <translation>Übertragung abgeschlossen: %1</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
</context>
<context>
    <name>wardserv</name>
    <message>
        <source>Pagewarden Server may have difficulty starting due to a system error or low system resources. Please restart.</source>
        <translation>Der Pagewarden-Server kann wegen eines Systemfehlers oder knapper Systemressourcen möglicherweise nicht richtig starten. Bitte starten Sie ihn neu.</translation>
    </message>
    <message>
        <source>There was an unrecoverable error during the operation of Pagewarden Server. Please restart.</source>
        <translation>Im Pagewarden-Server ist ein nicht behebbarer Fehler aufgetreten. Bitte starten Sie ihn neu.</translation>
    </message>
    <message>
        <source>Pagewarden Server</source>
        <translation>Pagewarden-Server</translation>
    </message>
</context>
</TS>
