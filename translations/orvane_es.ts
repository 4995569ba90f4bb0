<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Catalogue</name>
    <message>
        <source>Orvane Encryptor Suite</source>
        <translation>Orvane Encryptor Suite</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>Cifrar</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Descifrar</translation>
    </message>
    <message>
        <source>Generate Keys</source>
        <translation>Generar claves</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Complementos</translation>
    </message>
    <message>
        <source>Input File/Folder:</source>
        <translation>Archivo/carpeta de entrada:</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Carpeta de salida:</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Seleccionar la carpeta de salida</translation>
    </message>
    <message>
        <source>Encryption Algorithm:</source>
        <translation>Algoritmo de cifrado:</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Delete Original After Encrypt</source>
        <translation>Eliminar el original tras cifrar</translation>
    </message>
    <message>
        <source>Encrypt File(s)</source>
        <translation>Cifrar archivo(s)</translation>
    </message>
    <message>
        <source>Decrypt File(s)</source>
        <translation>Descifrar archivo(s)</translation>
    </message>
    <message>
        <source>Decryption Algorithm:</source>
        <translation>Algoritmo de descifrado:</translation>
    </message>
    <message>
        <source>Algorithm for Key Generation:</source>
        <translation>Algoritmo para generar claves:</translation>
    </message>
    <message>
        <source>Generate Key(s)</source>
        <translation>Generar clave(s)</translation>
    </message>
    <message>
        <source>Copy Key(s) to Clipboard</source>
        <translation>Copiar clave(s) al portapapeles</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Idioma:</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Error de entrada</translation>
    </message>
    <message>
        <source>All fields must be filled.</source>
        <translation>Todos los campos deben estar completos.</translation>
    </message>
    <message>
        <source>{count} file(s) encrypted successfully!</source>
        <translation>¡{count} archivo(s) cifrado(s) correctamente!</translation>
    </message>
    <message>
        <source>{count} file(s) decrypted successfully!</source>
        <translation>¡{count} archivo(s) descifrado(s) correctamente!</translation>
    </message>
    <message>
        <source>Key Generation</source>
        <translation>Generación de claves</translation>
    </message>
    <message>
        <source>{algo_name} key(s) generated successfully!</source>
        <translation>¡Clave(s) {algo_name} generada(s) correctamente!</translation>
    </message>
    <message>
        <source>Key Generation Error</source>
        <translation>Error al generar claves</translation>
    </message>
    <message>
        <source>Plugins Reloaded</source>
        <translation>Complementos recargados</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Versión: </translation>
    </message>
    <message>
        <source>Developed by: </source>
        <translation>Desarrollado por: </translation>
    </message>
    <message>
        <source>Select the file or folder to process. You can also drag and drop a file here.</source>
        <translation>Seleccione el archivo o la carpeta que desea procesar. También puede arrastrar y soltar un archivo aquí.</translation>
    </message>
    <message>
        <source>Select the destination folder for the output files.</source>
        <translation>Seleccione la carpeta de destino de los archivos de salida.</translation>
    </message>
    <message>
        <source>Choose the encryption or decryption algorithm.</source>
        <translation>Elija el algoritmo de cifrado o descifrado.</translation>
    </message>
    <message>
        <source>Enter the password. Used to generate a secure encryption key.</source>
        <translation>Introduzca la contraseña. Se usa para generar una clave de cifrado segura.</translation>
    </message>
    <message>
        <source>If checked, the original file will be deleted after a successful operation.</source>
        <translation>Si se marca, el archivo original se eliminará tras una operación correcta.</translation>
    </message>
    <message>
        <source>Optional. If provided, the generated RSA private key will be encrypted with this password.</source>
        <translation>Opcional. Si se indica, la clave privada RSA generada se cifrará con esta contraseña.</translation>
    </message>
    <message>
        <source>Save the generated key(s) to a file.</source>
        <translation>Guardar la(s) clave(s) generada(s) en un archivo.</translation>
    </message>
    <message>
        <source>Enable or disable encryption plugins. Changes are saved automatically.</source>
        <translation>Active o desactive los complementos de cifrado. Los cambios se guardan automáticamente.</translation>
    </message>
    <message>
        <source>Save Public Key...</source>
        <translation>Guardar clave pública...</translation>
    </message>
    <message>
        <source>Save Private Key...</source>
        <translation>Guardar clave privada...</translation>
    </message>
    <message>
        <source>Key saved to {path}</source>
        <translation>Clave guardada en {path}</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>Error al guardar el archivo</translation>
    </message>
    <message>
        <source>No key content to save.</source>
        <translation>No hay ninguna clave que guardar.</translation>
    </message>
    <message>
        <source>Copied to clipboard!</source>
        <translation>¡Copiado al portapapeles!</translation>
    </message>
    <message>
        <source>File selected: {path}</source>
        <translation>Seleccionado: {path}</translation>
    </message>
    <message>
        <source>Metadata found. Algorithm set to {algo}.</source>
        <translation>Metadatos encontrados. Algoritmo establecido en {algo}.</translation>
    </message>
    <message>
        <source>Could not read metadata: {e}</source>
        <translation>No se pudieron leer los metadatos: {e}</translation>
    </message>
    <message>
        <source>Metadata file (.meta) not found. Manual configuration required.</source>
        <translation>No se encontró el archivo de metadatos (.meta). Se requiere configuración manual.</translation>
    </message>
    <message>
        <source>Decryption failed: Invalid password or corrupted file.</source>
        <translation>Error al descifrar: contraseña incorrecta o archivo dañado.</translation>
    </message>
    <message>
        <source>Processing: {filename}</source>
        <translation>Procesando: {filename}</translation>
    </message>
    <message>
        <source>Waiting for operation...</source>
        <translation>Esperando una operación...</translation>
    </message>
    <message>
        <source>Key Password (optional):</source>
        <translation>Contraseña de la clave (opcional):</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Novedades</translation>
    </message>
    <message>
        <source>What&apos;s New in Version {version}</source>
        <translation>Novedades de la versión {version}</translation>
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
        <translation>&lt;h3&gt;¡Bienvenido a la nueva y mejorada Orvane Encryptor Suite!&lt;/h3&gt;
&lt;p&gt;Esta versión trae numerosas funciones nuevas y mejoras:&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;Interfaz renovada:&lt;/b&gt; un aspecto fresco y limpio, con nuevos colores, degradados y estilos para una mejor experiencia.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Arrastrar y soltar:&lt;/b&gt; ahora puede arrastrar archivos directamente a los campos de entrada para seleccionarlos al instante.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Archivos de metadatos automáticos:&lt;/b&gt; los ajustes de cifrado (algoritmo, sal, etc.) se guardan ahora automáticamente junto con sus archivos, lo que facilita mucho el descifrado.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Más seguridad:&lt;/b&gt; genere claves RSA protegidas con contraseña para mantener a salvo sus claves privadas.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Gestión de complementos:&lt;/b&gt; active o desactive fácilmente los algoritmos de cifrado desde la nueva página «Complementos».&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Línea de órdenes (CLI):&lt;/b&gt; automatice sus tareas de cifrado ejecutando el programa desde la línea de órdenes.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Archivos de clave para cifrar y descifrar:&lt;/b&gt; ahora puede usar directamente desde archivos las claves RSA públicas y privadas generadas o las claves simétricas.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Mejor gestión de claves:&lt;/b&gt; la página «Gestión de claves» ofrece ahora mejores herramientas para ver, exportar y eliminar sus claves guardadas.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Aspecto pulido:&lt;/b&gt; el estilo visual se ha refinado aún más en todos los temas para un aspecto más moderno y coherente.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;¡Gracias por usar el programa!&lt;/p&gt;
</translation>
    </message>
    <message>
        <source>Compression Algorithm:</source>
        <translation>Compresión:</translation>
    </message>
    <message>
        <source>Compression Level:</source>
        <translation>Nivel de compresión:</translation>
    </message>
    <message>
        <source>No Compression</source>
        <translation>Sin compresión</translation>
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
        <translation>Pasadas de borrado seguro (0 = ninguna):</translation>
    </message>
    <message>
        <source>File Integrity Check (SHA-256)</source>
        <translation>Comprobación de integridad (SHA-256)</translation>
    </message>
    <message>
        <source>Use format 2 (any file size, sealed metadata)</source>
        <translation>Usar el formato 2 (cualquier tamaño, metadatos sellados)</translation>
    </message>
    <message>
        <source>Filter by Level:</source>
        <translation>Filtrar por nivel:</translation>
    </message>
    <message>
        <source>Search Logs...</source>
        <translation>Buscar en el registro...</translation>
    </message>
    <message>
        <source>Export Logs</source>
        <translation>Exportar el registro</translation>
    </message>
    <message>
        <source>All Levels</source>
        <translation>Todos los niveles</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVISO</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Logs exported to {path}</source>
        <translation>Registro exportado a {path}</translation>
    </message>
    <message>
        <source>Error exporting logs: {e}</source>
        <translation>Error al exportar el registro: {e}</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>Gestión de claves</translation>
    </message>
    <message>
        <source>Managed Keys:</source>
        <translation>Claves gestionadas:</translation>
    </message>
    <message>
        <source>Key Name</source>
        <translation>Nombre de la clave</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>Export Key</source>
        <translation>Exportar clave</translation>
    </message>
    <message>
        <source>Delete Key</source>
        <translation>Eliminar clave</translation>
    </message>
    <message>
        <source>View Key</source>
        <translation>Ver clave</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; deleted.</source>
        <translation>Clave «{name}» eliminada.</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; exported to {path}</source>
        <translation>Clave «{name}» exportada a {path}</translation>
    </message>
    <message>
        <source>Are you sure you want to delete key &apos;{name}&apos;? This action cannot be undone.</source>
        <translation>¿Seguro que desea eliminar la clave «{name}»? Esta acción no se puede deshacer.</translation>
    </message>
    <message>
        <source>View Key: {name}</source>
        <translation>Ver clave: {name}</translation>
    </message>
    <message>
        <source>Error loading key: {e}</source>
        <translation>Error al cargar la clave: {e}</translation>
    </message>
    <message>
        <source>Checksum mismatch for {filename}! File may be corrupted.</source>
        <translation>¡La suma de comprobación de {filename} no coincide! El archivo puede estar dañado.</translation>
    </message>
    <message>
        <source>Checksum verified for {filename}.</source>
        <translation>Suma de comprobación de {filename} verificada.</translation>
    </message>
    <message>
        <source>Securely shredding original file...</source>
        <translation>Borrando de forma segura el archivo original...</translation>
    </message>
    <message>
        <source>Original file securely shredded.</source>
        <translation>Archivo original borrado de forma segura.</translation>
    </message>
    <message>
        <source>Deleting original file...</source>
        <translation>Eliminando el archivo original...</translation>
    </message>
    <message>
        <source>Original file deleted.</source>
        <translation>Archivo original eliminado.</translation>
    </message>
    <message>
        <source>Processing file {current_file_index}/{total_files}: {filename}</source>
        <translation>Procesando archivo {current_file_index}/{total_files}: {filename}</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Operation cancelled by user.</source>
        <translation>Operación cancelada por el usuario.</translation>
    </message>
    <message>
        <source>Font Selection:</source>
        <translation>Tipo de letra:</translation>
    </message>
    <message>
        <source>Animation Speed:</source>
        <translation>Velocidad de animación:</translation>
    </message>
    <message>
        <source>Log File Settings</source>
        <translation>Archivo de registro</translation>
    </message>
    <message>
        <source>Max Log Size (MB):</source>
        <translation>Tamaño máx. del registro (MB):</translation>
    </message>
    <message>
        <source>Enable Log Rotation</source>
        <translation>Activar la rotación del registro</translation>
    </message>
    <message>
        <source>Default Output Folder:</source>
        <translation>Carpeta de salida predeterminada:</translation>
    </message>
    <message>
        <source>Select Default Output Folder</source>
        <translation>Seleccionar la carpeta de salida predeterminada</translation>
    </message>
    <message>
        <source>Default Encryption Algorithm:</source>
        <translation>Algoritmo de cifrado predeterminado:</translation>
    </message>
    <message>
        <source>Confirm on Exit</source>
        <translation>Confirmar al salir</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>Tema:</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Follow System</source>
        <translation>Según el sistema</translation>
    </message>
    <message>
        <source>Save Symmetric Key...</source>
        <translation>Guardar clave simétrica...</translation>
    </message>
    <message>
        <source>Password Input Type:</source>
        <translation>Tipo de entrada:</translation>
    </message>
    <message>
        <source>Use Password</source>
        <translation>Usar contraseña</translation>
    </message>
    <message>
        <source>Use Key File</source>
        <translation>Usar archivo de clave</translation>
    </message>
    <message>
        <source>Key File Path:</source>
        <translation>Archivo de clave:</translation>
    </message>
    <message>
        <source>Select Key File</source>
        <translation>Seleccionar archivo de clave</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Confirmar contraseña:</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Las contraseñas no coinciden.</translation>
    </message>
    <message>
        <source>{count} file(s) could not be processed; see the log panel.</source>
        <translation>No se pudieron procesar {count} archivo(s); consulte el registro.</translation>
    </message>
    <message>
        <source>The input path does not exist: &apos;{path}&apos;</source>
        <translation>La ruta de entrada no existe: «{path}»</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verificar</translation>
    </message>
    <message>
        <source>Check that the encrypted files open with this password or key file, writing nothing.</source>
        <translation>Comprueba que los archivos cifrados se abren con esta contraseña o archivo de clave, sin escribir nada.</translation>
    </message>
    <message>
        <source>{opened} pair(s) opened, {failed} did not.</source>
        <translation>{opened} par(es) abierto(s), {failed} no.</translation>
    </message>
    <message>
        <source>Replaced the existing {name}.</source>
        <translation>Se reemplazó el archivo existente {name}.</translation>
    </message>
    <message>
        <source>{count} file(s) in the output folder will be replaced:</source>
        <translation>Se reemplazarán {count} archivo(s) de la carpeta de salida:</translation>
    </message>
    <message>
        <source>Use Recipients</source>
        <translation>Usar destinatarios</translation>
    </message>
    <message>
        <source>Recipients:</source>
        <translation>Destinatarios:</translation>
    </message>
    <message>
        <source>Add Public Key...</source>
        <translation>Añadir clave pública...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Select Public Key</source>
        <translation>Seleccionar clave pública</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>Password not provided for decryption.</source>
        <translation>No se indicó ninguna contraseña para descifrar.</translation>
    </message>
    <message>
        <source>Key file not provided or invalid for decryption.</source>
        <translation>No se indicó ningún archivo de clave para descifrar, o no es válido.</translation>
    </message>
    <message>
        <source>Invalid key material type for decryption.</source>
        <translation>El tipo de material de clave no es válido para descifrar.</translation>
    </message>
    <message>
        <source>Could not determine decryption key.</source>
        <translation>No se pudo determinar la clave de descifrado.</translation>
    </message>
    <message>
        <source>A pair for recipients opens only with the private key of one of them.</source>
        <translation>Un par para destinatarios solo se abre con la clave privada de uno de ellos.</translation>
    </message>
    <message>
        <source>The sidecar names another key source.</source>
        <translation>El archivo de metadatos indica otro origen para la clave.</translation>
    </message>
    <message>
        <source>A sidecar is written with a password, a key file or recipients.</source>
        <translation>Un archivo de metadatos se escribe con una contraseña, un archivo de clave o destinatarios.</translation>
    </message>
    <message>
        <source>The written payload did not verify; the original file was kept.</source>
        <translation>El archivo cifrado escrito no superó la verificación; se conservó el archivo original.</translation>
    </message>
    <message>
        <source>Compression failed.</source>
        <translation>Error al comprimir.</translation>
    </message>
    <message>
        <source>Decompression failed.</source>
        <translation>Error al descomprimir.</translation>
    </message>
    <message>
        <source>The file is being processed by another job: &apos;{path}&apos;</source>
        <translation>Otra tarea está procesando el archivo: «{path}»</translation>
    </message>
    <message>
        <source>&apos;{path}&apos; already exists; it was left as it was and nothing was written.</source>
        <translation>«{path}» ya existe; se dejó como estaba y no se escribió nada.</translation>
    </message>
    <message>
        <source>The name &apos;{name}&apos; is too long for the output folder (at most {bytes} bytes); nothing was written.</source>
        <translation>El nombre «{name}» es demasiado largo para la carpeta de salida (máximo {bytes} bytes); no se escribió nada.</translation>
    </message>
    <message>
        <source>Writing &apos;{path}&apos; would replace a file that is itself an input of this job; nothing was written.</source>
        <translation>Escribir «{path}» reemplazaría un archivo que es a su vez una entrada de esta tarea; no se escribió nada.</translation>
    </message>
    <message>
        <source>Secure shredding failed; what is left of the original is at &apos;{path}&apos;.</source>
        <translation>Error al borrar de forma segura; lo que queda del original está en «{path}».</translation>
    </message>
    <message>
        <source>{name} is too large for format 1 (over 64 GiB); encrypt it with format 2.</source>
        <translation>{name} es demasiado grande para el formato 1 (más de 64 GiB); cífrelo con el formato 2.</translation>
    </message>
    <message>
        <source>Unsupported file format {format}.</source>
        <translation>Formato de archivo {format} no compatible.</translation>
    </message>
    <message>
        <source>Key derivation settings out of range in {name}.</source>
        <translation>Parámetros de derivación de clave fuera de rango en {name}.</translation>
    </message>
    <message>
        <source>Chunk size out of range in {name}.</source>
        <translation>Tamaño de bloque fuera de rango en {name}.</translation>
    </message>
    <message>
        <source>The metadata file does not hold a JSON object.</source>
        <translation>El archivo de metadatos no contiene un objeto JSON.</translation>
    </message>
    <message>
        <source>The metadata file is larger than 1 MiB; it is not a sidecar.</source>
        <translation>El archivo de metadatos ocupa más de 1 MiB; no es un archivo de metadatos válido.</translation>
    </message>
    <message>
        <source>The metadata file is not a regular file: &apos;{path}&apos;</source>
        <translation>El archivo de metadatos no es un archivo normal: «{path}»</translation>
    </message>
    <message>
        <source>The &apos;recipients&apos; member must be a list of key ids and wrapped keys.</source>
        <translation>El campo «recipients» debe ser una lista de identificadores de clave y claves cifradas.</translation>
    </message>
    <message>
        <source>A pair must keep at least one recipient.</source>
        <translation>Un par debe conservar al menos un destinatario.</translation>
    </message>
    <message>
        <source>The folder cannot be read: {reason}</source>
        <translation>No se puede leer la carpeta: {reason}</translation>
    </message>
    <message>
        <source>Not a regular file: &apos;{path}&apos;</source>
        <translation>No es un archivo normal: «{path}»</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one has {size}.</source>
        <translation>Error en el archivo de clave: una clave del formato 2 debe tener 16, 24 o 32 bytes; esta tiene {size}.</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one is not valid Base64.</source>
        <translation>Error en el archivo de clave: una clave del formato 2 debe tener 16, 24 o 32 bytes; esta no está en Base64 válido.</translation>
    </message>
    <message>
        <source>Key file error: the password for {name} is wrong.</source>
        <translation>Error en el archivo de clave: la contraseña de {name} es incorrecta.</translation>
    </message>
    <message>
        <source>Failed to load key from file: {reason}</source>
        <translation>No se pudo cargar la clave del archivo: {reason}</translation>
    </message>
    <message>
        <source>Key file not found: {path}</source>
        <translation>No se encontró el archivo de clave: {path}</translation>
    </message>
    <message>
        <source>Is a directory: &apos;{path}&apos;</source>
        <translation>Es un directorio: «{path}»</translation>
    </message>
    <message>
        <source>The key file is larger than 1 MiB: &apos;{path}&apos;</source>
        <translation>El archivo de clave ocupa más de 1 MiB: «{path}»</translation>
    </message>
    <message>
        <source>Encrypted PEM key file &apos;{name}&apos; requires a password.</source>
        <translation>El archivo de clave PEM cifrado «{name}» requiere una contraseña.</translation>
    </message>
    <message>
        <source>Invalid PEM file format: no private or public key block found</source>
        <translation>Formato de archivo PEM no válido: no se encontró ningún bloque de clave privada ni pública</translation>
    </message>
    <message>
        <source>Unsupported key file extension. Use .pem or .key</source>
        <translation>Extensión de archivo de clave no compatible. Use .pem o .key</translation>
    </message>
    <message>
        <source>Unsupported key file type for encryption.</source>
        <translation>Tipo de archivo de clave no compatible para cifrar.</translation>
    </message>
    <message>
        <source>Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.</source>
        <translation>Tipo de archivo de clave no compatible para descifrar. Debe ser una clave privada RSA o una clave simétrica.</translation>
    </message>
    <message>
        <source>Recipient key {path} is not an RSA key.</source>
        <translation>La clave del destinatario {path} no es una clave RSA.</translation>
    </message>
    <message>
        <source>Recipient key {path} is too small ({bits} bits); use 2048 bits or more.</source>
        <translation>La clave del destinatario {path} es demasiado pequeña ({bits} bits); use 2048 bits o más.</translation>
    </message>
    <message>
        <source>Recipient key {path} cannot be read.</source>
        <translation>No se puede leer la clave del destinatario {path}.</translation>
    </message>
    <message>
        <source>Recipients seal format 2 pairs only.</source>
        <translation>Con destinatarios solo se pueden sellar pares del formato 2.</translation>
    </message>
    <message>
        <source>Recipients: add at least one public key.</source>
        <translation>Destinatarios: añada al menos una clave pública.</translation>
    </message>
    <message>
        <source>Key file {path} is not an RSA private key.</source>
        <translation>El archivo de clave {path} no es una clave privada RSA.</translation>
    </message>
    <message>
        <source>{file} is kept because key &apos;{other}&apos; also uses it.</source>
        <translation>Se conserva {file} porque la clave «{other}» también lo usa.</translation>
    </message>
    <message>
        <source>{file} is kept because its path is not absolute.</source>
        <translation>Se conserva {file} porque su ruta no es absoluta.</translation>
    </message>
    <message>
        <source>{file} is kept because it is a folder.</source>
        <translation>Se conserva {file} porque es una carpeta.</translation>
    </message>
    <message>
        <source>{file} is kept because it is not a regular file.</source>
        <translation>Se conserva {file} porque no es un archivo normal.</translation>
    </message>
    <message>
        <source>{target} is kept because {link} is a symbolic link to it; only the link is removed.</source>
        <translation>Se conserva {target} porque {link} es un enlace simbólico a él; solo se elimina el enlace.</translation>
    </message>
    <message>
        <source>Error deleting key file {file}: {reason}</source>
        <translation>Error al eliminar el archivo de clave {file}: {reason}</translation>
    </message>
    <message>
        <source>Deleted key file(s): {path}</source>
        <translation>Archivo(s) de clave eliminado(s): {path}</translation>
    </message>
    <message>
        <source>{speed}, about {seconds} s left</source>
        <translation>{speed}, quedan aprox. {seconds} s</translation>
    </message>
    <message>
        <source>{speed}, about {minutes} min left</source>
        <translation>{speed}, quedan aprox. {minutes} min</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h left</source>
        <translation>{speed}, quedan aprox. {hours} h</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h {minutes} min left</source>
        <translation>{speed}, quedan aprox. {hours} h {minutes} min</translation>
    </message>
    <message>
        <source>{reason}: &apos;{path}&apos;</source>
        <translation>{reason}: «{path}»</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No existe el archivo o el directorio</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permiso denegado</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>No queda espacio en el dispositivo</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Es un directorio</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>No es un directorio</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>El archivo ya existe</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Sistema de archivos de solo lectura</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Cuota de disco excedida</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nombre de archivo demasiado largo</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Error de entrada/salida</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Demasiados niveles de enlaces simbólicos</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Operación no permitida</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>El directorio no está vacío</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Dispositivo o recurso ocupado</translation>
    </message>
    <message>
        <source>Key file loading error: {reason}</source>
        <translation>Error al cargar el archivo de clave: {reason}</translation>
    </message>
    <message>
        <source>{field} field cannot be empty.</source>
        <translation>El campo «{field}» no puede estar vacío.</translation>
    </message>
</context>
<context>
    <name>EncryptTab</name>
    <message>
        <source>Recipient key %1 cannot be read.</source>
        <translation>No se puede leer la clave del destinatario %1.</translation>
    </message>
</context>
<context>
    <name>orvane::AboutTab</name>
    <message>
        <source>Email</source>
        <translation>Correo</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versión: %1</translation>
    </message>
    <message>
        <source>Developed by: %1</source>
        <translation>Desarrollado por: %1</translation>
    </message>
</context>
<context>
    <name>orvane::CryptoPage</name>
    <message>
        <source>Overall progress</source>
        <translation>Progreso total</translation>
    </message>
    <message>
        <source>Current file progress</source>
        <translation>Progreso del archivo actual</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files (*.key);;All Files (*.*)</source>
        <translation>Archivos de clave (*.pem *.key);;Archivos PEM (*.pem);;Archivos de clave simétrica (*.key);;Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Error de entrada</translation>
    </message>
    <message>
        <source>Key File Password</source>
        <translation>Contraseña del archivo de clave</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>Contraseña de %1:</translation>
    </message>
    <message>
        <source>Replace Files?</source>
        <translation>¿Reemplazar los archivos?</translation>
    </message>
    <message>
        <source>%1 started: %2</source>
        <translation>%1 en curso: %2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Completed with errors</source>
        <translation>Completado con errores</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Correcto</translation>
    </message>
    <message>
        <source>Operation cancelled.</source>
        <translation>Operación cancelada.</translation>
    </message>
</context>
<context>
    <name>orvane::DecryptTab</name>
    <message>
        <source>Verification</source>
        <translation>Verificación</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>Descifrado</translation>
    </message>
</context>
<context>
    <name>orvane::EncryptTab</name>
    <message>
        <source>Encryption</source>
        <translation>Cifrado</translation>
    </message>
    <message>
        <source>Key Files (*.pem);;All Files (*.*)</source>
        <translation>Archivos de clave (*.pem);;Todos los archivos (*.*)</translation>
    </message>
</context>
<context>
    <name>orvane::GenerateKeysTab</name>
    <message>
        <source>Generated Keys</source>
        <translation>Claves generadas</translation>
    </message>
    <message>
        <source>No Plugins Found</source>
        <translation>No se encontraron complementos</translation>
    </message>
    <message>
        <source>Please provide a name for the RSA key pair.</source>
        <translation>Indique un nombre para el par de claves RSA.</translation>
    </message>
    <message>
        <source>Please select a symmetric algorithm or ensure &apos;AES&apos; plugin is available for symmetric key generation.</source>
        <translation>Seleccione un algoritmo simétrico o asegúrese de que el complemento «AES» esté disponible para generar claves simétricas.</translation>
    </message>
    <message>
        <source>Generating keys...</source>
        <translation>Generando claves...</translation>
    </message>
    <message>
        <source>No Key</source>
        <translation>Sin clave</translation>
    </message>
    <message>
        <source>Key Files (*.key);;Text Files (*.txt);;All Files (*.*)</source>
        <translation>Archivos de clave (*.key);;Archivos de texto (*.txt);;Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Save Private Key</source>
        <translation>Guardar clave privada</translation>
    </message>
    <message>
        <source>Save Public Key</source>
        <translation>Guardar clave pública</translation>
    </message>
    <message>
        <source>PEM Files (*.pem)</source>
        <translation>Archivos PEM (*.pem)</translation>
    </message>
    <message>
        <source>The key is registered for this session only: the key store could not be saved.</source>
        <translation>La clave solo se registra para esta sesión: no se pudo guardar el almacén de claves.</translation>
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
        <translation>Error de clave</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Archivo no encontrado.</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Confirmar eliminación</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Error al eliminar</translation>
    </message>
    <message>
        <source>Could not delete key &apos;%1&apos;.</source>
        <translation>No se pudo eliminar la clave «%1».</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>These files will be removed:</source>
        <translation>Se eliminarán estos archivos:</translation>
    </message>
</context>
<context>
    <name>orvane::LogModel</name>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Nivel</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
</context>
<context>
    <name>orvane::LogViewer</name>
    <message>
        <source>Log entries</source>
        <translation>Entradas del registro</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*.*)</source>
        <translation>Archivos de texto (*.txt);;Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>Error de exportación</translation>
    </message>
    <message>
        <source>Export Complete</source>
        <translation>Exportación completada</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>%1 v%2 started.</source>
        <translation>%1 v%2 iniciado.</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Mostrar u ocultar la barra lateral</translation>
    </message>
    <message>
        <source>Cannot open %1: no such file or folder.</source>
        <translation>No se puede abrir %1: no existe el archivo o la carpeta.</translation>
    </message>
    <message>
        <source>Operation Running</source>
        <translation>Operación en curso</translation>
    </message>
    <message>
        <source>An operation is still running. Cancel it and exit?</source>
        <translation>Todavía hay una operación en curso. ¿Cancelarla y salir?</translation>
    </message>
    <message>
        <source>Confirm Exit</source>
        <translation>Confirmar salida</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>¿Seguro que desea salir?</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>No se pudo escribir %1 en el archivo de configuración; el registro de la aplicación indica el motivo.</translation>
    </message>
    <message>
        <source>Clipboard cleared.</source>
        <translation>Portapapeles vaciado.</translation>
    </message>
</context>
<context>
    <name>orvane::PasswordStrengthMeter</name>
    <message>
        <source>Password strength</source>
        <translation>Seguridad de la contraseña</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>Pobre</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Débil</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Buena</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>Excelente</translation>
    </message>
</context>
<context>
    <name>orvane::PluginsTab</name>
    <message>
        <source>Available Encryption Plugins:</source>
        <translation>Complementos de cifrado disponibles:</translation>
    </message>
    <message>
        <source>Reload Plugins from Disk</source>
        <translation>Recargar complementos del disco</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; enabled.</source>
        <translation>Complemento «%1» activado.</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; disabled.</source>
        <translation>Complemento «%1» desactivado.</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>No se pudo escribir %1 en el archivo de configuración; el registro de la aplicación indica el motivo.</translation>
    </message>
    <message>
        <source>Plugins reloaded from disk.</source>
        <translation>Complementos recargados del disco.</translation>
    </message>
</context>
<context>
    <name>orvane::SettingsTab</name>
    <message>
        <source>System Default</source>
        <translation>Predeterminado del sistema</translation>
    </message>
</context>
<context>
    <name>orvane::WhatsNewTab</name>
    <message>
        <source>Show or hide the release notes</source>
        <translation>Mostrar u ocultar las notas de la versión</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Notas de la versión</translation>
    </message>
</context>
<context>
    <name>orvane::Worker</name>
    <message>
        <source>Failed to encrypt %1: %2</source>
        <translation>Error al cifrar %1: %2</translation>
    </message>
    <message>
        <source>Failed to decrypt %1: %2</source>
        <translation>Error al descifrar %1: %2</translation>
    </message>
</context>
</TS>
