<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Catalogue</name>
    <message>
        <source>Orvane Encryptor Suite</source>
        <translation>Orvane Encryptor Suite</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>Chiffrer</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Déchiffrer</translation>
    </message>
    <message>
        <source>Generate Keys</source>
        <translation>Générer des clés</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>Input File/Folder:</source>
        <translation>Fichier/dossier d’entrée :</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Dossier de sortie :</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Encryption Algorithm:</source>
        <translation>Algorithme de chiffrement :</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Delete Original After Encrypt</source>
        <translation>Supprimer l’original après le chiffrement</translation>
    </message>
    <message>
        <source>Encrypt File(s)</source>
        <translation>Chiffrer le(s) fichier(s)</translation>
    </message>
    <message>
        <source>Decrypt File(s)</source>
        <translation>Déchiffrer le(s) fichier(s)</translation>
    </message>
    <message>
        <source>Decryption Algorithm:</source>
        <translation>Algorithme de déchiffrement :</translation>
    </message>
    <message>
        <source>Algorithm for Key Generation:</source>
        <translation>Algorithme de génération de clés :</translation>
    </message>
    <message>
        <source>Generate Key(s)</source>
        <translation>Générer la ou les clés</translation>
    </message>
    <message>
        <source>Copy Key(s) to Clipboard</source>
        <translation>Copier la ou les clés dans le presse-papiers</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Erreur de saisie</translation>
    </message>
    <message>
        <source>All fields must be filled.</source>
        <translation>Tous les champs doivent être remplis.</translation>
    </message>
    <message>
        <source>{count} file(s) encrypted successfully!</source>
        <translation>{count} fichier(s) chiffré(s) avec succès !</translation>
    </message>
    <message>
        <source>{count} file(s) decrypted successfully!</source>
        <translation>{count} fichier(s) déchiffré(s) avec succès !</translation>
    </message>
    <message>
        <source>Key Generation</source>
        <translation>Génération de clés</translation>
    </message>
    <message>
        <source>{algo_name} key(s) generated successfully!</source>
        <translation>Clé(s) {algo_name} générée(s) avec succès !</translation>
    </message>
    <message>
        <source>Key Generation Error</source>
        <translation>Erreur de génération de clés</translation>
    </message>
    <message>
        <source>Plugins Reloaded</source>
        <translation>Modules rechargés</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version : </translation>
    </message>
    <message>
        <source>Developed by: </source>
        <translation>Développé par : </translation>
    </message>
    <message>
        <source>Select the file or folder to process. You can also drag and drop a file here.</source>
        <translation>Choisissez le fichier ou le dossier à traiter. Vous pouvez aussi glisser-déposer un fichier ici.</translation>
    </message>
    <message>
        <source>Select the destination folder for the output files.</source>
        <translation>Choisissez le dossier de destination des fichiers produits.</translation>
    </message>
    <message>
        <source>Choose the encryption or decryption algorithm.</source>
        <translation>Choisissez l’algorithme de chiffrement ou de déchiffrement.</translation>
    </message>
    <message>
        <source>Enter the password. Used to generate a secure encryption key.</source>
        <translation>Saisissez le mot de passe. Il sert à produire une clé de chiffrement sûre.</translation>
    </message>
    <message>
        <source>If checked, the original file will be deleted after a successful operation.</source>
        <translation>Si cette case est cochée, le fichier original est supprimé une fois l’opération réussie.</translation>
    </message>
    <message>
        <source>Optional. If provided, the generated RSA private key will be encrypted with this password.</source>
        <translation>Facultatif. S’il est indiqué, la clé privée RSA générée est chiffrée avec ce mot de passe.</translation>
    </message>
    <message>
        <source>Save the generated key(s) to a file.</source>
        <translation>Enregistrer la ou les clés générées dans un fichier.</translation>
    </message>
    <message>
        <source>Enable or disable encryption plugins. Changes are saved automatically.</source>
        <translation>Activez ou désactivez les modules de chiffrement. Les modifications sont enregistrées automatiquement.</translation>
    </message>
    <message>
        <source>Save Public Key...</source>
        <translation>Enregistrer la clé publique…</translation>
    </message>
    <message>
        <source>Save Private Key...</source>
        <translation>Enregistrer la clé privée…</translation>
    </message>
    <message>
        <source>Key saved to {path}</source>
        <translation>Clé enregistrée dans {path}</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>Erreur d’enregistrement du fichier</translation>
    </message>
    <message>
        <source>No key content to save.</source>
        <translation>Aucune clé à enregistrer.</translation>
    </message>
    <message>
        <source>Copied to clipboard!</source>
        <translation>Copié dans le presse-papiers !</translation>
    </message>
    <message>
        <source>File selected: {path}</source>
        <translation>Sélection : {path}</translation>
    </message>
    <message>
        <source>Metadata found. Algorithm set to {algo}.</source>
        <translation>Métadonnées trouvées. Algorithme réglé sur {algo}.</translation>
    </message>
    <message>
        <source>Could not read metadata: {e}</source>
        <translation>Impossible de lire les métadonnées : {e}</translation>
    </message>
    <message>
        <source>Metadata file (.meta) not found. Manual configuration required.</source>
        <translation>Fichier de métadonnées (.meta) introuvable. Réglage manuel nécessaire.</translation>
    </message>
    <message>
        <source>Decryption failed: Invalid password or corrupted file.</source>
        <translation>Échec du déchiffrement : mot de passe incorrect ou fichier endommagé.</translation>
    </message>
    <message>
        <source>Processing: {filename}</source>
        <translation>Traitement : {filename}</translation>
    </message>
    <message>
        <source>Waiting for operation...</source>
        <translation>En attente d’une opération…</translation>
    </message>
    <message>
        <source>Key Password (optional):</source>
        <translation>Mot de passe de la clé (facultatif) :</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Nouveautés</translation>
    </message>
    <message>
        <source>What&apos;s New in Version {version}</source>
        <translation>Nouveautés de la version {version}</translation>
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
        <translation>&lt;h3&gt;Bienvenue dans la nouvelle Orvane Encryptor Suite, améliorée !&lt;/h3&gt;
&lt;p&gt;Cette version apporte de nombreuses nouveautés et améliorations :&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;Interface repensée :&lt;/b&gt; un aspect frais et net, avec de nouvelles couleurs, de nouveaux dégradés et de nouveaux styles, pour un usage plus agréable.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Glisser-déposer :&lt;/b&gt; vous pouvez désormais glisser des fichiers directement sur les champs de saisie pour les sélectionner aussitôt.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Fichiers de métadonnées automatiques :&lt;/b&gt; les paramètres de chiffrement (algorithme, sel, etc.) sont désormais enregistrés automatiquement avec vos fichiers, ce qui facilite beaucoup le déchiffrement.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Sécurité renforcée :&lt;/b&gt; générez des clés RSA protégées par mot de passe pour garder vos clés privées en sûreté.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Gestion des modules :&lt;/b&gt; activez ou désactivez facilement les algorithmes de chiffrement depuis la nouvelle page « Modules ».&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Ligne de commande (CLI) :&lt;/b&gt; automatisez vos tâches de chiffrement en lançant le programme depuis la ligne de commande.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Fichiers de clé pour chiffrer et déchiffrer :&lt;/b&gt; vous pouvez désormais utiliser directement depuis des fichiers les clés RSA publiques et privées générées ou les clés symétriques.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Gestion des clés améliorée :&lt;/b&gt; la page « Gestion des clés » offre de meilleurs outils pour afficher, exporter et supprimer vos clés enregistrées.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Apparence affinée :&lt;/b&gt; l’aspect visuel a encore été peaufiné dans tous les thèmes, pour un rendu plus moderne et plus cohérent.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Merci d’utiliser ce programme !&lt;/p&gt;
</translation>
    </message>
    <message>
        <source>Compression Algorithm:</source>
        <translation>Compression :</translation>
    </message>
    <message>
        <source>Compression Level:</source>
        <translation>Niveau de compression :</translation>
    </message>
    <message>
        <source>No Compression</source>
        <translation>Sans compression</translation>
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
        <translation>Passes d’effacement sûr (0 pour aucun) :</translation>
    </message>
    <message>
        <source>File Integrity Check (SHA-256)</source>
        <translation>Contrôle d’intégrité (SHA-256)</translation>
    </message>
    <message>
        <source>Use format 2 (any file size, sealed metadata)</source>
        <translation>Utiliser le format 2 (toute taille, métadonnées scellées)</translation>
    </message>
    <message>
        <source>Filter by Level:</source>
        <translation>Filtrer par niveau :</translation>
    </message>
    <message>
        <source>Search Logs...</source>
        <translation>Rechercher dans le journal…</translation>
    </message>
    <message>
        <source>Export Logs</source>
        <translation>Exporter le journal</translation>
    </message>
    <message>
        <source>All Levels</source>
        <translation>Tous les niveaux</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVERTISSEMENT</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERREUR</translation>
    </message>
    <message>
        <source>Logs exported to {path}</source>
        <translation>Journal exporté dans {path}</translation>
    </message>
    <message>
        <source>Error exporting logs: {e}</source>
        <translation>Erreur lors de l’export du journal : {e}</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>Gestion des clés</translation>
    </message>
    <message>
        <source>Managed Keys:</source>
        <translation>Clés gérées :</translation>
    </message>
    <message>
        <source>Key Name</source>
        <translation>Nom de la clé</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Export Key</source>
        <translation>Exporter la clé</translation>
    </message>
    <message>
        <source>Delete Key</source>
        <translation>Supprimer la clé</translation>
    </message>
    <message>
        <source>View Key</source>
        <translation>Afficher la clé</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; deleted.</source>
        <translation>Clé « {name} » supprimée.</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; exported to {path}</source>
        <translation>Clé « {name} » exportée dans {path}</translation>
    </message>
    <message>
        <source>Are you sure you want to delete key &apos;{name}&apos;? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment supprimer la clé « {name} » ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>View Key: {name}</source>
        <translation>Afficher la clé : {name}</translation>
    </message>
    <message>
        <source>Error loading key: {e}</source>
        <translation>Erreur de chargement de la clé : {e}</translation>
    </message>
    <message>
        <source>Checksum mismatch for {filename}! File may be corrupted.</source>
        <translation>Somme de contrôle incorrecte pour {filename} ! Le fichier est peut-être endommagé.</translation>
    </message>
    <message>
        <source>Checksum verified for {filename}.</source>
        <translation>Somme de contrôle vérifiée pour {filename}.</translation>
    </message>
    <message>
        <source>Securely shredding original file...</source>
        <translation>Effacement sûr du fichier original…</translation>
    </message>
    <message>
        <source>Original file securely shredded.</source>
        <translation>Fichier original effacé de façon sûre.</translation>
    </message>
    <message>
        <source>Deleting original file...</source>
        <translation>Suppression du fichier original…</translation>
    </message>
    <message>
        <source>Original file deleted.</source>
        <translation>Fichier original supprimé.</translation>
    </message>
    <message>
        <source>Processing file {current_file_index}/{total_files}: {filename}</source>
        <translation>Traitement du fichier {current_file_index}/{total_files} : {filename}</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Operation cancelled by user.</source>
        <translation>Opération annulée par l’utilisateur.</translation>
    </message>
    <message>
        <source>Font Selection:</source>
        <translation>Police :</translation>
    </message>
    <message>
        <source>Animation Speed:</source>
        <translation>Vitesse des animations :</translation>
    </message>
    <message>
        <source>Log File Settings</source>
        <translation>Fichier journal</translation>
    </message>
    <message>
        <source>Max Log Size (MB):</source>
        <translation>Taille max. du journal (Mo) :</translation>
    </message>
    <message>
        <source>Enable Log Rotation</source>
        <translation>Activer la rotation du journal</translation>
    </message>
    <message>
        <source>Default Output Folder:</source>
        <translation>Dossier de sortie par défaut :</translation>
    </message>
    <message>
        <source>Select Default Output Folder</source>
        <translation>Choisir le dossier de sortie par défaut</translation>
    </message>
    <message>
        <source>Default Encryption Algorithm:</source>
        <translation>Algorithme de chiffrement par défaut :</translation>
    </message>
    <message>
        <source>Confirm on Exit</source>
        <translation>Confirmer avant de quitter</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>Thème :</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Follow System</source>
        <translation>Comme le système</translation>
    </message>
    <message>
        <source>Save Symmetric Key...</source>
        <translation>Enregistrer la clé symétrique…</translation>
    </message>
    <message>
        <source>Password Input Type:</source>
        <translation>Type de saisie :</translation>
    </message>
    <message>
        <source>Use Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Use Key File</source>
        <translation>Fichier de clé</translation>
    </message>
    <message>
        <source>Key File Path:</source>
        <translation>Fichier de clé :</translation>
    </message>
    <message>
        <source>Select Key File</source>
        <translation>Choisir un fichier de clé</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Confirmer le mot de passe :</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Les mots de passe ne correspondent pas.</translation>
    </message>
    <message>
        <source>{count} file(s) could not be processed; see the log panel.</source>
        <translation>{count} fichier(s) n’ont pas pu être traités ; voir le journal.</translation>
    </message>
    <message>
        <source>The input path does not exist: &apos;{path}&apos;</source>
        <translation>Le chemin d’entrée n’existe pas : « {path} »</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Check that the encrypted files open with this password or key file, writing nothing.</source>
        <translation>Vérifie que les fichiers chiffrés s’ouvrent avec ce mot de passe ou ce fichier de clé, sans rien écrire.</translation>
    </message>
    <message>
        <source>{opened} pair(s) opened, {failed} did not.</source>
        <translation>{opened} paire(s) ouverte(s), {failed} non.</translation>
    </message>
    <message>
        <source>Replaced the existing {name}.</source>
        <translation>Le fichier existant {name} a été remplacé.</translation>
    </message>
    <message>
        <source>{count} file(s) in the output folder will be replaced:</source>
        <translation>{count} fichier(s) du dossier de sortie seront remplacés :</translation>
    </message>
    <message>
        <source>Use Recipients</source>
        <translation>Destinataires</translation>
    </message>
    <message>
        <source>Recipients:</source>
        <translation>Destinataires :</translation>
    </message>
    <message>
        <source>Add Public Key...</source>
        <translation>Ajouter une clé publique...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Select Public Key</source>
        <translation>Choisir une clé publique</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>Password not provided for decryption.</source>
        <translation>Aucun mot de passe n’a été fourni pour le déchiffrement.</translation>
    </message>
    <message>
        <source>Key file not provided or invalid for decryption.</source>
        <translation>Fichier de clé absent ou non valide pour le déchiffrement.</translation>
    </message>
    <message>
        <source>Invalid key material type for decryption.</source>
        <translation>Ce type de clé n’est pas valide pour le déchiffrement.</translation>
    </message>
    <message>
        <source>Could not determine decryption key.</source>
        <translation>Impossible de déterminer la clé de déchiffrement.</translation>
    </message>
    <message>
        <source>A pair for recipients opens only with the private key of one of them.</source>
        <translation>Une paire chiffrée pour des destinataires ne s’ouvre qu’avec la clé privée de l’un d’entre eux.</translation>
    </message>
    <message>
        <source>The sidecar names another key source.</source>
        <translation>Le fichier de métadonnées indique une autre source de clé.</translation>
    </message>
    <message>
        <source>A sidecar is written with a password, a key file or recipients.</source>
        <translation>Un fichier de métadonnées s’écrit avec un mot de passe, un fichier de clé ou des destinataires.</translation>
    </message>
    <message>
        <source>The written payload did not verify; the original file was kept.</source>
        <translation>La vérification du fichier chiffré écrit a échoué ; le fichier original a été conservé.</translation>
    </message>
    <message>
        <source>Compression failed.</source>
        <translation>Échec de la compression.</translation>
    </message>
    <message>
        <source>Decompression failed.</source>
        <translation>Échec de la décompression.</translation>
    </message>
    <message>
        <source>The file is being processed by another job: &apos;{path}&apos;</source>
        <translation>Le fichier est en cours de traitement par une autre opération : « {path} »</translation>
    </message>
    <message>
        <source>&apos;{path}&apos; already exists; it was left as it was and nothing was written.</source>
        <translation>« {path} » existe déjà ; il a été laissé tel quel et rien n’a été écrit.</translation>
    </message>
    <message>
        <source>The name &apos;{name}&apos; is too long for the output folder (at most {bytes} bytes); nothing was written.</source>
        <translation>Le nom « {name} » est trop long pour le dossier de sortie ({bytes} octets au maximum) ; rien n’a été écrit.</translation>
    </message>
    <message>
        <source>Writing &apos;{path}&apos; would replace a file that is itself an input of this job; nothing was written.</source>
        <translation>Écrire « {path} » remplacerait un fichier qui fait lui-même partie des entrées de cette opération ; rien n’a été écrit.</translation>
    </message>
    <message>
        <source>Secure shredding failed; what is left of the original is at &apos;{path}&apos;.</source>
        <translation>L’effacement sûr a échoué ; ce qui reste de l’original se trouve dans « {path} ».</translation>
    </message>
    <message>
        <source>{name} is too large for format 1 (over 64 GiB); encrypt it with format 2.</source>
        <translation>{name} est trop volumineux pour le format 1 (plus de 64 GiB) ; chiffrez-le avec le format 2.</translation>
    </message>
    <message>
        <source>Unsupported file format {format}.</source>
        <translation>Format de fichier {format} non pris en charge.</translation>
    </message>
    <message>
        <source>Key derivation settings out of range in {name}.</source>
        <translation>Paramètres de dérivation de clé hors limites dans {name}.</translation>
    </message>
    <message>
        <source>Chunk size out of range in {name}.</source>
        <translation>Taille de bloc hors limites dans {name}.</translation>
    </message>
    <message>
        <source>The metadata file does not hold a JSON object.</source>
        <translation>Le fichier de métadonnées ne contient pas d’objet JSON.</translation>
    </message>
    <message>
        <source>The metadata file is larger than 1 MiB; it is not a sidecar.</source>
        <translation>Le fichier de métadonnées dépasse 1 MiB ; ce n’est pas un fichier .meta valide.</translation>
    </message>
    <message>
        <source>The metadata file is not a regular file: &apos;{path}&apos;</source>
        <translation>Le fichier de métadonnées n’est pas un fichier ordinaire : « {path} »</translation>
    </message>
    <message>
        <source>The &apos;recipients&apos; member must be a list of key ids and wrapped keys.</source>
        <translation>Le membre « recipients » doit être une liste d’identifiants de clé et de clés chiffrées.</translation>
    </message>
    <message>
        <source>A pair must keep at least one recipient.</source>
        <translation>Une paire doit garder au moins un destinataire.</translation>
    </message>
    <message>
        <source>The folder cannot be read: {reason}</source>
        <translation>Impossible de lire le dossier : {reason}</translation>
    </message>
    <message>
        <source>Not a regular file: &apos;{path}&apos;</source>
        <translation>Ce n’est pas un fichier ordinaire : « {path} »</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one has {size}.</source>
        <translation>Erreur de fichier de clé : une clé au format 2 doit faire 16, 24 ou 32 octets ; celle-ci en fait {size}.</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one is not valid Base64.</source>
        <translation>Erreur de fichier de clé : une clé au format 2 doit faire 16, 24 ou 32 octets ; celle-ci n’est pas en Base64 valide.</translation>
    </message>
    <message>
        <source>Key file error: the password for {name} is wrong.</source>
        <translation>Erreur de fichier de clé : le mot de passe de {name} est incorrect.</translation>
    </message>
    <message>
        <source>Failed to load key from file: {reason}</source>
        <translation>Impossible de charger la clé depuis le fichier : {reason}</translation>
    </message>
    <message>
        <source>Key file not found: {path}</source>
        <translation>Fichier de clé introuvable : {path}</translation>
    </message>
    <message>
        <source>Is a directory: &apos;{path}&apos;</source>
        <translation>Est un dossier : « {path} »</translation>
    </message>
    <message>
        <source>The key file is larger than 1 MiB: &apos;{path}&apos;</source>
        <translation>Le fichier de clé dépasse 1 MiB : « {path} »</translation>
    </message>
    <message>
        <source>Encrypted PEM key file &apos;{name}&apos; requires a password.</source>
        <translation>Le fichier de clé PEM chiffré « {name} » nécessite un mot de passe.</translation>
    </message>
    <message>
        <source>Invalid PEM file format: no private or public key block found</source>
        <translation>Format de fichier PEM non valide : aucun bloc de clé privée ou publique trouvé</translation>
    </message>
    <message>
        <source>Unsupported key file extension. Use .pem or .key</source>
        <translation>Extension de fichier de clé non prise en charge. Utilisez .pem ou .key</translation>
    </message>
    <message>
        <source>Unsupported key file type for encryption.</source>
        <translation>Type de fichier de clé non pris en charge pour le chiffrement.</translation>
    </message>
    <message>
        <source>Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.</source>
        <translation>Type de fichier de clé non pris en charge pour le déchiffrement. Il faut une clé privée RSA ou une clé symétrique.</translation>
    </message>
    <message>
        <source>Recipient key {path} is not an RSA key.</source>
        <translation>La clé du destinataire {path} n’est pas une clé RSA.</translation>
    </message>
    <message>
        <source>Recipient key {path} is too small ({bits} bits); use 2048 bits or more.</source>
        <translation>La clé du destinataire {path} est trop courte ({bits} bits) ; utilisez 2048 bits ou plus.</translation>
    </message>
    <message>
        <source>Recipient key {path} cannot be read.</source>
        <translation>La clé du destinataire {path} est illisible.</translation>
    </message>
    <message>
        <source>Recipients seal format 2 pairs only.</source>
        <translation>Seules les paires au format 2 peuvent être scellées pour des destinataires.</translation>
    </message>
    <message>
        <source>Recipients: add at least one public key.</source>
        <translation>Destinataires : ajoutez au moins une clé publique.</translation>
    </message>
    <message>
        <source>Key file {path} is not an RSA private key.</source>
        <translation>Le fichier de clé {path} n’est pas une clé privée RSA.</translation>
    </message>
    <message>
        <source>{file} is kept because key &apos;{other}&apos; also uses it.</source>
        <translation>{file} est conservé, car la clé « {other} » l’utilise aussi.</translation>
    </message>
    <message>
        <source>{file} is kept because its path is not absolute.</source>
        <translation>{file} est conservé, car son chemin n’est pas absolu.</translation>
    </message>
    <message>
        <source>{file} is kept because it is a folder.</source>
        <translation>{file} est conservé, car c’est un dossier.</translation>
    </message>
    <message>
        <source>{file} is kept because it is not a regular file.</source>
        <translation>{file} est conservé, car ce n’est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>{target} is kept because {link} is a symbolic link to it; only the link is removed.</source>
        <translation>{target} est conservé, car {link} est un lien symbolique vers lui ; seul le lien est supprimé.</translation>
    </message>
    <message>
        <source>Error deleting key file {file}: {reason}</source>
        <translation>Erreur lors de la suppression du fichier de clé {file} : {reason}</translation>
    </message>
    <message>
        <source>Deleted key file(s): {path}</source>
        <translation>Fichier(s) de clé supprimé(s) : {path}</translation>
    </message>
    <message>
        <source>{speed}, about {seconds} s left</source>
        <translation>{speed}, environ {seconds} s restantes</translation>
    </message>
    <message>
        <source>{speed}, about {minutes} min left</source>
        <translation>{speed}, environ {minutes} min restantes</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h left</source>
        <translation>{speed}, environ {hours} h restantes</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h {minutes} min left</source>
        <translation>{speed}, environ {hours} h {minutes} min restantes</translation>
    </message>
    <message>
        <source>{reason}: &apos;{path}&apos;</source>
        <translation>{reason} : « {path} »</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce type</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission non accordée</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Aucun espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Est un dossier</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>N’est pas un dossier</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Le fichier existe</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Système de fichiers accessible en lecture seulement</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota d’espace disque dépassé</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d’entrée/sortie</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Opération non permise</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Le dossier n’est pas vide</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Périphérique ou ressource occupé</translation>
    </message>
    <message>
        <source>Key file loading error: {reason}</source>
        <translation>Erreur de chargement du fichier de clé : {reason}</translation>
    </message>
    <message>
        <source>{field} field cannot be empty.</source>
        <translation>Le champ « {field} » ne peut pas être vide.</translation>
    </message>
</context>
<context>
    <name>EncryptTab</name>
    <message>
        <source>Recipient key %1 cannot be read.</source>
        <translation>La clé du destinataire %1 est illisible.</translation>
    </message>
</context>
<context>
    <name>orvane::AboutTab</name>
    <message>
        <source>Email</source>
        <translation>Courriel</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version : %1</translation>
    </message>
    <message>
        <source>Developed by: %1</source>
        <translation>Développé par : %1</translation>
    </message>
</context>
<context>
    <name>orvane::CryptoPage</name>
    <message>
        <source>Overall progress</source>
        <translation>Progression globale</translation>
    </message>
    <message>
        <source>Current file progress</source>
        <translation>Progression du fichier en cours</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files (*.key);;All Files (*.*)</source>
        <translation>Fichiers de clé (*.pem *.key);;Fichiers PEM (*.pem);;Fichiers de clé symétrique (*.key);;Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Erreur de saisie</translation>
    </message>
    <message>
        <source>Key File Password</source>
        <translation>Mot de passe du fichier de clé</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>Mot de passe de %1 :</translation>
    </message>
    <message>
        <source>Replace Files?</source>
        <translation>Remplacer les fichiers ?</translation>
    </message>
    <message>
        <source>%1 started: %2</source>
        <translation>%1 en cours : %2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Completed with errors</source>
        <translation>Terminé avec des erreurs</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Réussite</translation>
    </message>
    <message>
        <source>Operation cancelled.</source>
        <translation>Opération annulée.</translation>
    </message>
</context>
<context>
    <name>orvane::DecryptTab</name>
    <message>
        <source>Verification</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>Déchiffrement</translation>
    </message>
</context>
<context>
    <name>orvane::EncryptTab</name>
    <message>
        <source>Encryption</source>
        <translation>Chiffrement</translation>
    </message>
    <message>
        <source>Key Files (*.pem);;All Files (*.*)</source>
        <translation>Fichiers de clé (*.pem);;Tous les fichiers (*.*)</translation>
    </message>
</context>
<context>
    <name>orvane::GenerateKeysTab</name>
    <message>
        <source>Generated Keys</source>
        <translation>Clés générées</translation>
    </message>
    <message>
        <source>No Plugins Found</source>
        <translation>Aucun module trouvé</translation>
    </message>
    <message>
        <source>Please provide a name for the RSA key pair.</source>
        <translation>Veuillez indiquer un nom pour la paire de clés RSA.</translation>
    </message>
    <message>
        <source>Please select a symmetric algorithm or ensure &apos;AES&apos; plugin is available for symmetric key generation.</source>
        <translation>Veuillez choisir un algorithme symétrique ou vérifier que le module « AES » est disponible pour générer une clé symétrique.</translation>
    </message>
    <message>
        <source>Generating keys...</source>
        <translation>Génération des clés…</translation>
    </message>
    <message>
        <source>No Key</source>
        <translation>Aucune clé</translation>
    </message>
    <message>
        <source>Key Files (*.key);;Text Files (*.txt);;All Files (*.*)</source>
        <translation>Fichiers de clé (*.key);;Fichiers texte (*.txt);;Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Save Private Key</source>
        <translation>Enregistrer la clé privée</translation>
    </message>
    <message>
        <source>Save Public Key</source>
        <translation>Enregistrer la clé publique</translation>
    </message>
    <message>
        <source>PEM Files (*.pem)</source>
        <translation>Fichiers PEM (*.pem)</translation>
    </message>
    <message>
        <source>The key is registered for this session only: the key store could not be saved.</source>
        <translation>La clé n’est enregistrée que pour cette session : le trousseau n’a pas pu être sauvegardé.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>orvane::KeyManagementTab</name>
    <message>
        <source>Key Error</source>
        <translation>Erreur de clé</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Fichier introuvable.</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Confirmer la suppression</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Échec de la suppression</translation>
    </message>
    <message>
        <source>Could not delete key &apos;%1&apos;.</source>
        <translation>Impossible de supprimer la clé « %1 ».</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>n. d.</translation>
    </message>
    <message>
        <source>These files will be removed:</source>
        <translation>Ces fichiers seront supprimés :</translation>
    </message>
</context>
<context>
    <name>orvane::LogModel</name>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>orvane::LogViewer</name>
    <message>
        <source>Log entries</source>
        <translation>Entrées du journal</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*.*)</source>
        <translation>Fichiers texte (*.txt);;Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>Erreur d’export</translation>
    </message>
    <message>
        <source>Export Complete</source>
        <translation>Export terminé</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>%1 v%2 started.</source>
        <translation>%1 v%2 démarré.</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Afficher/masquer le panneau latéral</translation>
    </message>
    <message>
        <source>Cannot open %1: no such file or folder.</source>
        <translation>Impossible d’ouvrir %1 : fichier ou dossier introuvable.</translation>
    </message>
    <message>
        <source>Operation Running</source>
        <translation>Opération en cours</translation>
    </message>
    <message>
        <source>An operation is still running. Cancel it and exit?</source>
        <translation>Une opération est en cours. L’annuler et quitter ?</translation>
    </message>
    <message>
        <source>Confirm Exit</source>
        <translation>Confirmer la fermeture</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>Voulez-vous vraiment quitter ?</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>Impossible d’écrire %1 dans le fichier de paramètres ; le journal de l’application en donne la raison.</translation>
    </message>
    <message>
        <source>Clipboard cleared.</source>
        <translation>Presse-papiers vidé.</translation>
    </message>
</context>
<context>
    <name>orvane::PasswordStrengthMeter</name>
    <message>
        <source>Password strength</source>
        <translation>Robustesse du mot de passe</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Bon</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>Excellent</translation>
    </message>
</context>
<context>
    <name>orvane::PluginsTab</name>
    <message>
        <source>Available Encryption Plugins:</source>
        <translation>Modules de chiffrement disponibles :</translation>
    </message>
    <message>
        <source>Reload Plugins from Disk</source>
        <translation>Recharger les modules depuis le disque</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; enabled.</source>
        <translation>Module « %1 » activé.</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; disabled.</source>
        <translation>Module « %1 » désactivé.</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>Impossible d’écrire %1 dans le fichier de paramètres ; le journal de l’application en donne la raison.</translation>
    </message>
    <message>
        <source>Plugins reloaded from disk.</source>
        <translation>Modules rechargés depuis le disque.</translation>
    </message>
</context>
<context>
    <name>orvane::SettingsTab</name>
    <message>
        <source>System Default</source>
        <translation>Langue du système</translation>
    </message>
</context>
<context>
    <name>orvane::WhatsNewTab</name>
    <message>
        <source>Show or hide the release notes</source>
        <translation>Afficher ou masquer les notes de version</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Notes de version</translation>
    </message>
</context>
<context>
    <name>orvane::Worker</name>
    <message>
        <source>Failed to encrypt %1: %2</source>
        <translation>Échec du chiffrement de %1 : %2</translation>
    </message>
    <message>
        <source>Failed to decrypt %1: %2</source>
        <translation>Échec du déchiffrement de %1 : %2</translation>
    </message>
</context>
</TS>
