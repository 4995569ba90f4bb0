<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Catalogue</name>
    <message>
        <source>Orvane Encryptor Suite</source>
        <translation>Orvane Encryptor Suite</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>Verschlüsseln</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>Generate Keys</source>
        <translation>Schlüssel erzeugen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Plugins</translation>
    </message>
    <message>
        <source>Input File/Folder:</source>
        <translation>Eingabedatei/-ordner:</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Ausgabeordner:</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Ausgabeordner auswählen</translation>
    </message>
    <message>
        <source>Encryption Algorithm:</source>
        <translation>Verschlüsselungsverfahren:</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Delete Original After Encrypt</source>
        <translation>Original nach dem Verschlüsseln löschen</translation>
    </message>
    <message>
        <source>Encrypt File(s)</source>
        <translation>Datei(en) verschlüsseln</translation>
    </message>
    <message>
        <source>Decrypt File(s)</source>
        <translation>Datei(en) entschlüsseln</translation>
    </message>
    <message>
        <source>Decryption Algorithm:</source>
        <translation>Entschlüsselungsverfahren:</translation>
    </message>
    <message>
        <source>Algorithm for Key Generation:</source>
        <translation>Verfahren für die Schlüsselerzeugung:</translation>
    </message>
    <message>
        <source>Generate Key(s)</source>
        <translation>Schlüssel erzeugen</translation>
    </message>
    <message>
        <source>Copy Key(s) to Clipboard</source>
        <translation>Schlüssel in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <source>All fields must be filled.</source>
        <translation>Alle Felder müssen ausgefüllt sein.</translation>
    </message>
    <message>
        <source>{count} file(s) encrypted successfully!</source>
        <translation>{count} Datei(en) erfolgreich verschlüsselt!</translation>
    </message>
    <message>
        <source>{count} file(s) decrypted successfully!</source>
        <translation>{count} Datei(en) erfolgreich entschlüsselt!</translation>
    </message>
    <message>
        <source>Key Generation</source>
        <translation>Schlüsselerzeugung</translation>
    </message>
    <message>
        <source>{algo_name} key(s) generated successfully!</source>
        <translation>{algo_name}-Schlüssel erfolgreich erzeugt!</translation>
    </message>
    <message>
        <source>Key Generation Error</source>
        <translation>Fehler bei der Schlüsselerzeugung</translation>
    </message>
    <message>
        <source>Plugins Reloaded</source>
        <translation>Plugins neu geladen</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Developed by: </source>
        <translation>Entwickelt von: </translation>
    </message>
    <message>
        <source>Select the file or folder to process. You can also drag and drop a file here.</source>
        <translation>Wählen Sie die zu verarbeitende Datei oder den Ordner. Sie können eine Datei auch hierher ziehen.</translation>
    </message>
    <message>
        <source>Select the destination folder for the output files.</source>
        <translation>Wählen Sie den Zielordner für die Ausgabedateien.</translation>
    </message>
    <message>
        <source>Choose the encryption or decryption algorithm.</source>
        <translation>Wählen Sie das Ver- oder Entschlüsselungsverfahren.</translation>
    </message>
    <message>
        <source>Enter the password. Used to generate a secure encryption key.</source>
        <translation>Geben Sie das Passwort ein. Daraus wird ein sicherer Schlüssel abgeleitet.</translation>
    </message>
    <message>
        <source>If checked, the original file will be deleted after a successful operation.</source>
        <translation>Wenn aktiviert, wird die Originaldatei nach erfolgreichem Abschluss gelöscht.</translation>
    </message>
    <message>
        <source>Optional. If provided, the generated RSA private key will be encrypted with this password.</source>
        <translation>Optional. Wenn angegeben, wird der erzeugte private RSA-Schlüssel mit diesem Passwort verschlüsselt.</translation>
    </message>
    <message>
        <source>Save the generated key(s) to a file.</source>
        <translation>Die erzeugten Schlüssel in einer Datei speichern.</translation>
    </message>
    <message>
        <source>Enable or disable encryption plugins. Changes are saved automatically.</source>
        <translation>Verschlüsselungs-Plugins aktivieren oder deaktivieren. Änderungen werden automatisch gespeichert.</translation>
    </message>
    <message>
        <source>Save Public Key...</source>
        <translation>Öffentlichen Schlüssel speichern …</translation>
    </message>
    <message>
        <source>Save Private Key...</source>
        <translation>Privaten Schlüssel speichern …</translation>
    </message>
    <message>
        <source>Key saved to {path}</source>
        <translation>Schlüssel gespeichert unter {path}</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>Fehler beim Speichern der Datei</translation>
    </message>
    <message>
        <source>No key content to save.</source>
        <translation>Kein Schlüssel zum Speichern vorhanden.</translation>
    </message>
    <message>
        <source>Copied to clipboard!</source>
        <translation>In die Zwischenablage kopiert!</translation>
    </message>
    <message>
        <source>File selected: {path}</source>
        <translation>Ausgewählt: {path}</translation>
    </message>
    <message>
        <source>Metadata found. Algorithm set to {algo}.</source>
        <translation>Metadaten gefunden. Verfahren auf {algo} gesetzt.</translation>
    </message>
    <message>
        <source>Could not read metadata: {e}</source>
        <translation>Metadaten konnten nicht gelesen werden: {e}</translation>
    </message>
    <message>
        <source>Metadata file (.meta) not found. Manual configuration required.</source>
        <translation>Metadatendatei (.meta) nicht gefunden. Bitte manuell einstellen.</translation>
    </message>
    <message>
        <source>Decryption failed: Invalid password or corrupted file.</source>
        <translation>Entschlüsselung fehlgeschlagen: falsches Passwort oder beschädigte Datei.</translation>
    </message>
    <message>
        <source>Processing: {filename}</source>
        <translation>Verarbeite: {filename}</translation>
    </message>
    <message>
        <source>Waiting for operation...</source>
        <translation>Warte auf einen Vorgang …</translation>
    </message>
    <message>
        <source>Key Password (optional):</source>
        <translation>Schlüsselpasswort (optional):</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>What&apos;s New in Version {version}</source>
        <translation>Neu in Version {version}</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Welcome to the new and improved Orvane Encryptor Suite!&lt;/h3&gt;
&lt;p&gt;This version brings a host of new features and improvements:&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;Modern UI Overhaul:&lt;/b&gt; A fresh, clean look with new colors, gradients, and styles for a better user experience.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Drag &amp; Drop Support:&lt;/b&gt; You can now drag files directly onto the input fields to select them instantly.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Automatic Metadata Files:&lt;/b&gt; Encryption settings (like algorithm, salt, etc.) are now saved automatically with your files, making decryption much easier.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Enhanced Security:&lt;/b&gt; Generate password-protected RSA keys to keep your private keys secure.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Plugin Management:&lt;/b&gt; Easily enable or disable encryption algorithms from the new &apos;Plugins&apos; tab.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Command-Line Interface (CLI):&lt;/b&gt; Automate your encryption tasks by running the application from the command line.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Key File Support for Encryption/Decryption:&lt;/b&gt; You can now use generated RSA public/private keys or symmetric keys directly from files for cryptographic operations.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Improved Key Management:&lt;/b&gt; The Key Management tab now provides better tools to view, export, and delete your stored keys.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Refined UI/CSS:&lt;/b&gt; The application&apos;s visual aesthetics have been further polished across all themes for a more modern and consistent look.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Thank you for using the application!&lt;/p&gt;
</source>
        <translation>&lt;h3&gt;Willkommen bei der neuen, verbesserten Orvane Encryptor Suite!&lt;/h3&gt;
&lt;p&gt;Diese Version bringt eine Reihe neuer Funktionen und Verbesserungen:&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;Überarbeitete Oberfläche:&lt;/b&gt; Ein frisches, klares Erscheinungsbild mit neuen Farben, Verläufen und Stilen für eine angenehmere Bedienung.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Ziehen und Ablegen:&lt;/b&gt; Ziehen Sie Dateien direkt auf die Eingabefelder, um sie sofort auszuwählen.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Automatische Metadatendateien:&lt;/b&gt; Die Verschlüsselungseinstellungen (etwa Verfahren und Salt) werden jetzt automatisch zusammen mit Ihren Dateien gespeichert; das Entschlüsseln wird dadurch viel einfacher.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Mehr Sicherheit:&lt;/b&gt; Erzeugen Sie passwortgeschützte RSA-Schlüssel, damit Ihre privaten Schlüssel sicher bleiben.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Plugin-Verwaltung:&lt;/b&gt; Aktivieren oder deaktivieren Sie Verschlüsselungsverfahren bequem auf der neuen Seite „Plugins“.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Befehlszeile (CLI):&lt;/b&gt; Automatisieren Sie Ihre Verschlüsselungsaufgaben, indem Sie das Programm von der Befehlszeile aus starten.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Schlüsseldateien zum Ver- und Entschlüsseln:&lt;/b&gt; Erzeugte öffentliche und private RSA-Schlüssel oder symmetrische Schlüssel lassen sich jetzt direkt aus Dateien verwenden.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Bessere Schlüsselverwaltung:&lt;/b&gt; Die Seite „Schlüsselverwaltung“ bietet jetzt bessere Werkzeuge, um gespeicherte Schlüssel anzuzeigen, zu exportieren und zu löschen.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Verfeinerte Gestaltung:&lt;/b&gt; Das Erscheinungsbild wurde in allen Designs weiter poliert und wirkt moderner und einheitlicher.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Vielen Dank, dass Sie das Programm verwenden!&lt;/p&gt;
</translation>
    </message>
    <message>
        <source>Compression Algorithm:</source>
        <translation>Kompression:</translation>
    </message>
    <message>
        <source>Compression Level:</source>
        <translation>Kompressionsstufe:</translation>
    </message>
    <message>
        <source>No Compression</source>
        <translation>Keine Kompression</translation>
    </message>
    <message>
        <source>Gzip</source>
        <translation>Gzip</translation>
    </message>
    <message>
        <source>Bzip2</source>
        <translation>Bzip2</translation>
    </message>
    <message>
        <source>LZMA</source>
        <translation>LZMA</translation>
    </message>
    <message>
        <source>Secure Shredding Passes (0 for none):</source>
        <translation>Sicheres Überschreiben, Durchgänge (0 = keins):</translation>
    </message>
    <message>
        <source>File Integrity Check (SHA-256)</source>
        <translation>Integritätsprüfung (SHA-256)</translation>
    </message>
    <message>
        <source>Use format 2 (any file size, sealed metadata)</source>
        <translation>Format 2 verwenden (jede Dateigröße, versiegelte Metadaten)</translation>
    </message>
    <message>
        <source>Filter by Level:</source>
        <translation>Nach Stufe filtern:</translation>
    </message>
    <message>
        <source>Search Logs...</source>
        <translation>Protokoll durchsuchen …</translation>
    </message>
    <message>
        <source>Export Logs</source>
        <translation>Protokoll exportieren</translation>
    </message>
    <message>
        <source>All Levels</source>
        <translation>Alle Stufen</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Logs exported to {path}</source>
        <translation>Protokoll exportiert nach {path}</translation>
    </message>
    <message>
        <source>Error exporting logs: {e}</source>
        <translation>Fehler beim Exportieren des Protokolls: {e}</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>Schlüsselverwaltung</translation>
    </message>
    <message>
        <source>Managed Keys:</source>
        <translation>Verwaltete Schlüssel:</translation>
    </message>
    <message>
        <source>Key Name</source>
        <translation>Schlüsselname</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Export Key</source>
        <translation>Schlüssel exportieren</translation>
    </message>
    <message>
        <source>Delete Key</source>
        <translation>Schlüssel löschen</translation>
    </message>
    <message>
        <source>View Key</source>
        <translation>Schlüssel anzeigen</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; deleted.</source>
        <translation>Schlüssel „{name}“ gelöscht.</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; exported to {path}</source>
        <translation>Schlüssel „{name}“ exportiert nach {path}</translation>
    </message>
    <message>
        <source>Are you sure you want to delete key &apos;{name}&apos;? This action cannot be undone.</source>
        <translation>Möchten Sie den Schlüssel „{name}“ wirklich löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>View Key: {name}</source>
        <translation>Schlüssel anzeigen: {name}</translation>
    </message>
    <message>
        <source>Error loading key: {e}</source>
        <translation>Fehler beim Laden des Schlüssels: {e}</translation>
    </message>
    <message>
        <source>Checksum mismatch for {filename}! File may be corrupted.</source>
        <translation>Prüfsumme von {filename} stimmt nicht! Die Datei ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>Checksum verified for {filename}.</source>
        <translation>Prüfsumme von {filename} bestätigt.</translation>
    </message>
    <message>
        <source>Securely shredding original file...</source>
        <translation>Originaldatei wird sicher überschrieben …</translation>
    </message>
    <message>
        <source>Original file securely shredded.</source>
        <translation>Originaldatei sicher überschrieben.</translation>
    </message>
    <message>
        <source>Deleting original file...</source>
        <translation>Originaldatei wird gelöscht …</translation>
    </message>
    <message>
        <source>Original file deleted.</source>
        <translation>Originaldatei gelöscht.</translation>
    </message>
    <message>
        <source>Processing file {current_file_index}/{total_files}: {filename}</source>
        <translation>Verarbeite Datei {current_file_index}/{total_files}: {filename}</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Operation cancelled by user.</source>
        <translation>Vorgang vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>Font Selection:</source>
        <translation>Schriftart:</translation>
    </message>
    <message>
        <source>Animation Speed:</source>
        <translation>Animationsgeschwindigkeit:</translation>
    </message>
    <message>
        <source>Log File Settings</source>
        <translation>Protokolldatei</translation>
    </message>
    <message>
        <source>Max Log Size (MB):</source>
        <translation>Max. Protokollgröße (MB):</translation>
    </message>
    <message>
        <source>Enable Log Rotation</source>
        <translation>Protokollrotation aktivieren</translation>
    </message>
    <message>
        <source>Default Output Folder:</source>
        <translation>Standard-Ausgabeordner:</translation>
    </message>
    <message>
        <source>Select Default Output Folder</source>
        <translation>Standard-Ausgabeordner auswählen</translation>
    </message>
    <message>
        <source>Default Encryption Algorithm:</source>
        <translation>Standard-Verschlüsselungsverfahren:</translation>
    </message>
    <message>
        <source>Confirm on Exit</source>
        <translation>Beenden bestätigen</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>Design:</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Follow System</source>
        <translation>Wie das System</translation>
    </message>
    <message>
        <source>Save Symmetric Key...</source>
        <translation>Symmetrischen Schlüssel speichern …</translation>
    </message>
    <message>
        <source>Password Input Type:</source>
        <translation>Art der Eingabe:</translation>
    </message>
    <message>
        <source>Use Password</source>
        <translation>Passwort verwenden</translation>
    </message>
    <message>
        <source>Use Key File</source>
        <translation>Schlüsseldatei verwenden</translation>
    </message>
    <message>
        <source>Key File Path:</source>
        <translation>Schlüsseldatei:</translation>
    </message>
    <message>
        <source>Select Key File</source>
        <translation>Schlüsseldatei auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Passwort bestätigen:</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Die Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
        <source>{count} file(s) could not be processed; see the log panel.</source>
        <translation>{count} Datei(en) konnten nicht verarbeitet werden; siehe Protokoll.</translation>
    </message>
    <message>
        <source>The input path does not exist: &apos;{path}&apos;</source>
        <translation>Der Eingabepfad existiert nicht: „{path}“</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Check that the encrypted files open with this password or key file, writing nothing.</source>
        <translation>Prüft, ob sich die verschlüsselten Dateien mit diesem Passwort oder dieser Schlüsseldatei öffnen lassen, ohne etwas zu schreiben.</translation>
    </message>
    <message>
        <source>{opened} pair(s) opened, {failed} did not.</source>
        <translation>{opened} Paar(e) geöffnet, {failed} nicht.</translation>
    </message>
    <message>
        <source>Replaced the existing {name}.</source>
        <translation>Vorhandene Datei {name} ersetzt.</translation>
    </message>
    <message>
        <source>{count} file(s) in the output folder will be replaced:</source>
        <translation>{count} Datei(en) im Ausgabeordner werden ersetzt:</translation>
    </message>
    <message>
        <source>Use Recipients</source>
        <translation>Empfänger verwenden</translation>
    </message>
    <message>
        <source>Recipients:</source>
        <translation>Empfänger:</translation>
    </message>
    <message>
        <source>Add Public Key...</source>
        <translation>Öffentlichen Schlüssel hinzufügen...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Select Public Key</source>
        <translation>Öffentlichen Schlüssel auswählen</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>Password not provided for decryption.</source>
        <translation>Zum Entschlüsseln wurde kein Passwort angegeben.</translation>
    </message>
    <message>
        <source>Key file not provided or invalid for decryption.</source>
        <translation>Zum Entschlüsseln wurde keine oder eine ungültige Schlüsseldatei angegeben.</translation>
    </message>
    <message>
        <source>Invalid key material type for decryption.</source>
        <translation>Diese Art von Schlüssel ist zum Entschlüsseln ungültig.</translation>
    </message>
    <message>
        <source>Could not determine decryption key.</source>
        <translation>Der Schlüssel zum Entschlüsseln konnte nicht ermittelt werden.</translation>
    </message>
    <message>
        <source>A pair for recipients opens only with the private key of one of them.</source>
        <translation>Ein Paar für Empfänger lässt sich nur mit dem privaten Schlüssel eines dieser Empfänger öffnen.</translation>
    </message>
    <message>
        <source>The sidecar names another key source.</source>
        <translation>Die Metadatendatei gibt eine andere Schlüsselquelle an.</translation>
    </message>
    <message>
        <source>A sidecar is written with a password, a key file or recipients.</source>
        <translation>Eine Metadatendatei wird mit einem Passwort, einer Schlüsseldatei oder Empfängern geschrieben.</translation>
    </message>
    <message>
        <source>The written payload did not verify; the original file was kept.</source>
        <translation>Die Prüfung der geschriebenen verschlüsselten Datei ist fehlgeschlagen; die Originaldatei wurde beibehalten.</translation>
    </message>
    <message>
        <source>Compression failed.</source>
        <translation>Kompression fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Decompression failed.</source>
        <translation>Dekompression fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The file is being processed by another job: &apos;{path}&apos;</source>
        <translation>Die Datei wird gerade von einem anderen Vorgang verarbeitet: „{path}“</translation>
    </message>
    <message>
        <source>&apos;{path}&apos; already exists; it was left as it was and nothing was written.</source>
        <translation>„{path}“ ist bereits vorhanden; es wurde unverändert gelassen und nichts geschrieben.</translation>
    </message>
    <message>
        <source>The name &apos;{name}&apos; is too long for the output folder (at most {bytes} bytes); nothing was written.</source>
        <translation>Der Name „{name}“ ist für den Ausgabeordner zu lang (höchstens {bytes} Byte); es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Writing &apos;{path}&apos; would replace a file that is itself an input of this job; nothing was written.</source>
        <translation>Das Schreiben von „{path}“ würde eine Datei ersetzen, die selbst zu den Eingaben dieses Vorgangs gehört; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Secure shredding failed; what is left of the original is at &apos;{path}&apos;.</source>
        <translation>Das sichere Überschreiben ist fehlgeschlagen; der Rest des Originals befindet sich unter „{path}“.</translation>
    </message>
    <message>
        <source>{name} is too large for format 1 (over 64 GiB); encrypt it with format 2.</source>
        <translation>{name} ist zu groß für Format 1 (über 64 GiB); verschlüsseln Sie die Datei mit Format 2.</translation>
    </message>
    <message>
        <source>Unsupported file format {format}.</source>
        <translation>Nicht unterstütztes Dateiformat {format}.</translation>
    </message>
    <message>
        <source>Key derivation settings out of range in {name}.</source>
        <translation>Die Einstellungen zur Schlüsselableitung in {name} liegen außerhalb des gültigen Bereichs.</translation>
    </message>
    <message>
        <source>Chunk size out of range in {name}.</source>
        <translation>Die Blockgröße in {name} liegt außerhalb des gültigen Bereichs.</translation>
    </message>
    <message>
        <source>The metadata file does not hold a JSON object.</source>
        <translation>Die Metadatendatei enthält kein JSON-Objekt.</translation>
    </message>
    <message>
        <source>The metadata file is larger than 1 MiB; it is not a sidecar.</source>
        <translation>Die Metadatendatei ist größer als 1 MiB; das ist keine gültige .meta-Datei.</translation>
    </message>
    <message>
        <source>The metadata file is not a regular file: &apos;{path}&apos;</source>
        <translation>Die Metadatendatei ist keine reguläre Datei: „{path}“</translation>
    </message>
    <message>
        <source>The &apos;recipients&apos; member must be a list of key ids and wrapped keys.</source>
        <translation>Der Eintrag „recipients“ muss eine Liste von Schlüssel-IDs und verschlüsselten Schlüsseln sein.</translation>
    </message>
    <message>
        <source>A pair must keep at least one recipient.</source>
        <translation>Ein Paar muss mindestens einen Empfänger behalten.</translation>
    </message>
    <message>
        <source>The folder cannot be read: {reason}</source>
        <translation>Der Ordner kann nicht gelesen werden: {reason}</translation>
    </message>
    <message>
        <source>Not a regular file: &apos;{path}&apos;</source>
        <translation>Keine reguläre Datei: „{path}“</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one has {size}.</source>
        <translation>Fehler in der Schlüsseldatei: Ein Schlüssel für Format 2 muss 16, 24 oder 32 Byte lang sein; dieser hat {size}.</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one is not valid Base64.</source>
        <translation>Fehler in der Schlüsseldatei: Ein Schlüssel für Format 2 muss 16, 24 oder 32 Byte lang sein; dieser ist kein gültiges Base64.</translation>
    </message>
    <message>
        <source>Key file error: the password for {name} is wrong.</source>
        <translation>Fehler in der Schlüsseldatei: Das Passwort für {name} ist falsch.</translation>
    </message>
    <message>
        <source>Failed to load key from file: {reason}</source>
        <translation>Der Schlüssel konnte nicht aus der Datei geladen werden: {reason}</translation>
    </message>
    <message>
        <source>Key file not found: {path}</source>
        <translation>Schlüsseldatei nicht gefunden: {path}</translation>
    </message>
    <message>
        <source>Is a directory: &apos;{path}&apos;</source>
        <translation>Ist ein Ordner: „{path}“</translation>
    </message>
    <message>
        <source>The key file is larger than 1 MiB: &apos;{path}&apos;</source>
        <translation>Die Schlüsseldatei ist größer als 1 MiB: „{path}“</translation>
    </message>
    <message>
        <source>Encrypted PEM key file &apos;{name}&apos; requires a password.</source>
        <translation>Die verschlüsselte PEM-Schlüsseldatei „{name}“ erfordert ein Passwort.</translation>
    </message>
    <message>
        <source>Invalid PEM file format: no private or public key block found</source>
        <translation>Ungültiges PEM-Dateiformat: kein Block mit einem privaten oder öffentlichen Schlüssel gefunden</translation>
    </message>
    <message>
        <source>Unsupported key file extension. Use .pem or .key</source>
        <translation>Nicht unterstützte Dateiendung für Schlüsseldateien. Verwenden Sie .pem oder .key</translation>
    </message>
    <message>
        <source>Unsupported key file type for encryption.</source>
        <translation>Dieser Schlüsseldateityp wird zum Verschlüsseln nicht unterstützt.</translation>
    </message>
    <message>
        <source>Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.</source>
        <translation>Dieser Schlüsseldateityp wird zum Entschlüsseln nicht unterstützt. Erforderlich ist ein privater RSA-Schlüssel oder ein symmetrischer Schlüssel.</translation>
    </message>
    <message>
        <source>Recipient key {path} is not an RSA key.</source>
        <translation>Der Empfängerschlüssel {path} ist kein RSA-Schlüssel.</translation>
    </message>
    <message>
        <source>Recipient key {path} is too small ({bits} bits); use 2048 bits or more.</source>
        <translation>Der Empfängerschlüssel {path} ist zu kurz ({bits} Bit); verwenden Sie mindestens 2048 Bit.</translation>
    </message>
    <message>
        <source>Recipient key {path} cannot be read.</source>
        <translation>Der Empfängerschlüssel {path} kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Recipients seal format 2 pairs only.</source>
        <translation>Mit Empfängern lassen sich nur Paare im Format 2 versiegeln.</translation>
    </message>
    <message>
        <source>Recipients: add at least one public key.</source>
        <translation>Empfänger: Fügen Sie mindestens einen öffentlichen Schlüssel hinzu.</translation>
    </message>
    <message>
        <source>Key file {path} is not an RSA private key.</source>
        <translation>Die Schlüsseldatei {path} ist kein privater RSA-Schlüssel.</translation>
    </message>
    <message>
        <source>{file} is kept because key &apos;{other}&apos; also uses it.</source>
        <translation>{file} bleibt erhalten, da auch der Schlüssel „{other}“ diese Datei verwendet.</translation>
    </message>
    <message>
        <source>{file} is kept because its path is not absolute.</source>
        <translation>{file} bleibt erhalten, da der Pfad nicht absolut ist.</translation>
    </message>
    <message>
        <source>{file} is kept because it is a folder.</source>
        <translation>{file} bleibt erhalten, da es sich um einen Ordner handelt.</translation>
    </message>
    <message>
        <source>{file} is kept because it is not a regular file.</source>
        <translation>{file} bleibt erhalten, da es sich nicht um eine reguläre Datei handelt.</translation>
    </message>
    <message>
        <source>{target} is kept because {link} is a symbolic link to it; only the link is removed.</source>
        <translation>{target} bleibt erhalten, da {link} als symbolische Verknüpfung darauf verweist; nur die Verknüpfung wird entfernt.</translation>
    </message>
    <message>
        <source>Error deleting key file {file}: {reason}</source>
        <translation>Fehler beim Löschen der Schlüsseldatei {file}: {reason}</translation>
    </message>
    <message>
        <source>Deleted key file(s): {path}</source>
        <translation>Gelöschte Schlüsseldatei(en): {path}</translation>
    </message>
    <message>
        <source>{speed}, about {seconds} s left</source>
        <translation>{speed}, noch etwa {seconds} s</translation>
    </message>
    <message>
        <source>{speed}, about {minutes} min left</source>
        <translation>{speed}, noch etwa {minutes} min</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h left</source>
        <translation>{speed}, noch etwa {hours} h</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h {minutes} min left</source>
        <translation>{speed}, noch etwa {hours} h {minutes} min</translation>
    </message>
    <message>
        <source>{reason}: &apos;{path}&apos;</source>
        <translation>{reason}: „{path}“</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Auf dem Gerät ist kein Speicherplatz mehr verfügbar</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Die Datei existiert bereits</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Das Dateisystem ist nur lesbar</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Der zugewiesene Plattenplatz (Quota) ist überschritten</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Der Dateiname ist zu lang</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Eingabe-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen aus symbolischen Links</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Die Operation ist nicht erlaubt</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Das Verzeichnis ist nicht leer</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Das Gerät oder die Ressource ist belegt</translation>
    </message>
    <message>
        <source>Key file loading error: {reason}</source>
        <translation>Fehler beim Laden der Schlüsseldatei: {reason}</translation>
    </message>
    <message>
        <source>{field} field cannot be empty.</source>
        <translation>Das Feld „{field}“ darf nicht leer sein.</translation>
    </message>
</context>
<context>
    <name>EncryptTab</name>
    <message>
        <source>Recipient key %1 cannot be read.</source>
        <translation>Der Empfängerschlüssel %1 kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>orvane::AboutTab</name>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Developed by: %1</source>
        <translation>Entwickelt von: %1</translation>
    </message>
</context>
<context>
    <name>orvane::CryptoPage</name>
    <message>
        <source>Overall progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
    <message>
        <source>Current file progress</source>
        <translation>Fortschritt der aktuellen Datei</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files (*.key);;All Files (*.*)</source>
        <translation>Schlüsseldateien (*.pem *.key);;PEM-Dateien (*.pem);;Symmetrische Schlüsseldateien (*.key);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <source>Key File Password</source>
        <translation>Passwort der Schlüsseldatei</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>Passwort für %1:</translation>
    </message>
    <message>
        <source>Replace Files?</source>
        <translation>Dateien ersetzen?</translation>
    </message>
    <message>
        <source>%1 started: %2</source>
        <translation>%1 gestartet: %2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Completed with errors</source>
        <translation>Mit Fehlern abgeschlossen</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Operation cancelled.</source>
        <translation>Vorgang abgebrochen.</translation>
    </message>
</context>
<context>
    <name>orvane::DecryptTab</name>
    <message>
        <source>Verification</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>Entschlüsselung</translation>
    </message>
</context>
<context>
    <name>orvane::EncryptTab</name>
    <message>
        <source>Encryption</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message>
        <source>Key Files (*.pem);;All Files (*.*)</source>
        <translation>Schlüsseldateien (*.pem);;Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>orvane::GenerateKeysTab</name>
    <message>
        <source>Generated Keys</source>
        <translation>Erzeugte Schlüssel</translation>
    </message>
    <message>
        <source>No Plugins Found</source>
        <translation>Keine Plugins gefunden</translation>
    </message>
    <message>
        <source>Please provide a name for the RSA key pair.</source>
        <translation>Bitte geben Sie einen Namen für das RSA-Schlüsselpaar an.</translation>
    </message>
    <message>
        <source>Please select a symmetric algorithm or ensure &apos;AES&apos; plugin is available for symmetric key generation.</source>
        <translation>Bitte wählen Sie ein symmetrisches Verfahren oder stellen Sie sicher, dass das Plugin „AES“ für die Erzeugung symmetrischer Schlüssel verfügbar ist.</translation>
    </message>
    <message>
        <source>Generating keys...</source>
        <translation>Schlüssel werden erzeugt …</translation>
    </message>
    <message>
        <source>No Key</source>
        <translation>Kein Schlüssel</translation>
    </message>
    <message>
        <source>Key Files (*.key);;Text Files (*.txt);;All Files (*.*)</source>
        <translation>Schlüsseldateien (*.key);;Textdateien (*.txt);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Save Private Key</source>
        <translation>Privaten Schlüssel speichern</translation>
    </message>
    <message>
        <source>Save Public Key</source>
        <translation>Öffentlichen Schlüssel speichern</translation>
    </message>
    <message>
        <source>PEM Files (*.pem)</source>
        <translation>PEM-Dateien (*.pem)</translation>
    </message>
    <message>
        <source>The key is registered for this session only: the key store could not be saved.</source>
        <translation>Der Schlüssel ist nur für diese Sitzung eingetragen: Der Schlüsselspeicher konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>orvane::KeyManagementTab</name>
    <message>
        <source>Key Error</source>
        <translation>Schlüsselfehler</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Datei nicht gefunden.</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Could not delete key &apos;%1&apos;.</source>
        <translation>Der Schlüssel „%1“ konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>–</translation>
    </message>
    <message>
        <source>These files will be removed:</source>
        <translation>Diese Dateien werden entfernt:</translation>
    </message>
</context>
<context>
    <name>orvane::LogModel</name>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
</context>
<context>
    <name>orvane::LogViewer</name>
    <message>
        <source>Log entries</source>
        <translation>Protokolleinträge</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*.*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>Exportfehler</translation>
    </message>
    <message>
        <source>Export Complete</source>
        <translation>Export abgeschlossen</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>%1 v%2 started.</source>
        <translation>%1 v%2 gestartet.</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Seitenleiste ein-/ausblenden</translation>
    </message>
    <message>
        <source>Cannot open %1: no such file or folder.</source>
        <translation>%1 kann nicht geöffnet werden: Datei oder Ordner nicht vorhanden.</translation>
    </message>
    <message>
        <source>Operation Running</source>
        <translation>Vorgang läuft</translation>
    </message>
    <message>
        <source>An operation is still running. Cancel it and exit?</source>
        <translation>Ein Vorgang läuft noch. Abbrechen und beenden?</translation>
    </message>
    <message>
        <source>Confirm Exit</source>
        <translation>Beenden bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>Möchten Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>%1 konnte nicht in die Einstellungsdatei geschrieben werden; das Anwendungsprotokoll nennt den Grund.</translation>
    </message>
    <message>
        <source>Clipboard cleared.</source>
        <translation>Zwischenablage geleert.</translation>
    </message>
</context>
<context>
    <name>orvane::PasswordStrengthMeter</name>
    <message>
        <source>Password strength</source>
        <translation>Passwortstärke</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>Schlecht</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Schwach</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>Sehr gut</translation>
    </message>
</context>
<context>
    <name>orvane::PluginsTab</name>
    <message>
        <source>Available Encryption Plugins:</source>
        <translation>Verfügbare Verschlüsselungs-Plugins:</translation>
    </message>
    <message>
        <source>Reload Plugins from Disk</source>
        <translation>Plugins neu laden</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; enabled.</source>
        <translation>Plugin „%1“ aktiviert.</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; disabled.</source>
        <translation>Plugin „%1“ deaktiviert.</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>%1 konnte nicht in die Einstellungsdatei geschrieben werden; das Anwendungsprotokoll nennt den Grund.</translation>
    </message>
    <message>
        <source>Plugins reloaded from disk.</source>
        <translation>Plugins neu geladen.</translation>
    </message>
</context>
<context>
    <name>orvane::SettingsTab</name>
    <message>
        <source>System Default</source>
        <translation>Systemstandard</translation>
    </message>
</context>
<context>
    <name>orvane::WhatsNewTab</name>
    <message>
        <source>Show or hide the release notes</source>
        <translation>Versionshinweise ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Versionshinweise</translation>
    </message>
</context>
<context>
    <name>orvane::Worker</name>
    <message>
        <source>Failed to encrypt %1: %2</source>
        <translation>Verschlüsseln von %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>Failed to decrypt %1: %2</source>
        <translation>Entschlüsseln von %1 fehlgeschlagen: %2</translation>
    </message>
</context>
</TS>
