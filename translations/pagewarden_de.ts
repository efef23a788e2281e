<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
        <translation>Die Seite mit einem Browser darstellen (für Seiten, die JavaScript aufbaut)</translation>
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
</context>
<context>
    <name>pw::client::UrlTree</name>
    <message>
        <source>Displays a list of all URL Lists arranged in a hierarchical fashion.</source>
        <translation>Zeigt alle URL-Listen in einer Baumansicht.</translation>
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
</context>
</TS>
