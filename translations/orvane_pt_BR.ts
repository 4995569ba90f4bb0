<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Catalogue</name>
    <message>
        <source>Orvane Encryptor Suite</source>
        <translation>Orvane Encryptor Suite</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>Criptografar</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Descriptografar</translation>
    </message>
    <message>
        <source>Generate Keys</source>
        <translation>Gerar chaves</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Plugins</translation>
    </message>
    <message>
        <source>Input File/Folder:</source>
        <translation>Arquivo/pasta de entrada:</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Pasta de saída:</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Selecionar a pasta de saída</translation>
    </message>
    <message>
        <source>Encryption Algorithm:</source>
        <translation>Algoritmo de criptografia:</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Senha:</translation>
    </message>
    <message>
        <source>Delete Original After Encrypt</source>
        <translation>Excluir o original após criptografar</translation>
    </message>
    <message>
        <source>Encrypt File(s)</source>
        <translation>Criptografar arquivo(s)</translation>
    </message>
    <message>
        <source>Decrypt File(s)</source>
        <translation>Descriptografar arquivo(s)</translation>
    </message>
    <message>
        <source>Decryption Algorithm:</source>
        <translation>Algoritmo de descriptografia:</translation>
    </message>
    <message>
        <source>Algorithm for Key Generation:</source>
        <translation>Algoritmo para gerar chaves:</translation>
    </message>
    <message>
        <source>Generate Key(s)</source>
        <translation>Gerar chave(s)</translation>
    </message>
    <message>
        <source>Copy Key(s) to Clipboard</source>
        <translation>Copiar chave(s) para a área de transferência</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Idioma:</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Erro de entrada</translation>
    </message>
    <message>
        <source>All fields must be filled.</source>
        <translation>Todos os campos devem ser preenchidos.</translation>
    </message>
    <message>
        <source>{count} file(s) encrypted successfully!</source>
        <translation>{count} arquivo(s) criptografado(s) com sucesso!</translation>
    </message>
    <message>
        <source>{count} file(s) decrypted successfully!</source>
        <translation>{count} arquivo(s) descriptografado(s) com sucesso!</translation>
    </message>
    <message>
        <source>Key Generation</source>
        <translation>Geração de chaves</translation>
    </message>
    <message>
        <source>{algo_name} key(s) generated successfully!</source>
        <translation>Chave(s) {algo_name} gerada(s) com sucesso!</translation>
    </message>
    <message>
        <source>Key Generation Error</source>
        <translation>Erro ao gerar chaves</translation>
    </message>
    <message>
        <source>Plugins Reloaded</source>
        <translation>Plugins recarregados</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Versão: </translation>
    </message>
    <message>
        <source>Developed by: </source>
        <translation>Desenvolvido por: </translation>
    </message>
    <message>
        <source>Select the file or folder to process. You can also drag and drop a file here.</source>
        <translation>Selecione o arquivo ou a pasta a processar. Você também pode arrastar e soltar um arquivo aqui.</translation>
    </message>
    <message>
        <source>Select the destination folder for the output files.</source>
        <translation>Selecione a pasta de destino dos arquivos de saída.</translation>
    </message>
    <message>
        <source>Choose the encryption or decryption algorithm.</source>
        <translation>Escolha o algoritmo de criptografia ou descriptografia.</translation>
    </message>
    <message>
        <source>Enter the password. Used to generate a secure encryption key.</source>
        <translation>Digite a senha. Ela é usada para gerar uma chave de criptografia segura.</translation>
    </message>
    <message>
        <source>If checked, the original file will be deleted after a successful operation.</source>
        <translation>Se marcado, o arquivo original será excluído após uma operação bem-sucedida.</translation>
    </message>
    <message>
        <source>Optional. If provided, the generated RSA private key will be encrypted with this password.</source>
        <translation>Opcional. Se informada, a chave privada RSA gerada será criptografada com esta senha.</translation>
    </message>
    <message>
        <source>Save the generated key(s) to a file.</source>
        <translation>Salvar a(s) chave(s) gerada(s) em um arquivo.</translation>
    </message>
    <message>
        <source>Enable or disable encryption plugins. Changes are saved automatically.</source>
        <translation>Ative ou desative os plugins de criptografia. As alterações são salvas automaticamente.</translation>
    </message>
    <message>
        <source>Save Public Key...</source>
        <translation>Salvar chave pública...</translation>
    </message>
    <message>
        <source>Save Private Key...</source>
        <translation>Salvar chave privada...</translation>
    </message>
    <message>
        <source>Key saved to {path}</source>
        <translation>Chave salva em {path}</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>Erro ao salvar o arquivo</translation>
    </message>
    <message>
        <source>No key content to save.</source>
        <translation>Não há chave para salvar.</translation>
    </message>
    <message>
        <source>Copied to clipboard!</source>
        <translation>Copiado para a área de transferência!</translation>
    </message>
    <message>
        <source>File selected: {path}</source>
        <translation>Selecionado: {path}</translation>
    </message>
    <message>
        <source>Metadata found. Algorithm set to {algo}.</source>
        <translation>Metadados encontrados. Algoritmo definido como {algo}.</translation>
    </message>
    <message>
        <source>Could not read metadata: {e}</source>
        <translation>Não foi possível ler os metadados: {e}</translation>
    </message>
    <message>
        <source>Metadata file (.meta) not found. Manual configuration required.</source>
        <translation>Arquivo de metadados (.meta) não encontrado. É preciso configurar manualmente.</translation>
    </message>
    <message>
        <source>Decryption failed: Invalid password or corrupted file.</source>
        <translation>Falha na descriptografia: senha inválida ou arquivo corrompido.</translation>
    </message>
    <message>
        <source>Processing: {filename}</source>
        <translation>Processando: {filename}</translation>
    </message>
    <message>
        <source>Waiting for operation...</source>
        <translation>Aguardando uma operação...</translation>
    </message>
    <message>
        <source>Key Password (optional):</source>
        <translation>Senha da chave (opcional):</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Novidades</translation>
    </message>
    <message>
        <source>What&apos;s New in Version {version}</source>
        <translation>Novidades da versão {version}</translation>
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
        <translation>&lt;h3&gt;Bem-vindo à nova e aprimorada Orvane Encryptor Suite!&lt;/h3&gt;
&lt;p&gt;Esta versão traz diversos recursos novos e melhorias:&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;Interface renovada:&lt;/b&gt; um visual novo e limpo, com novas cores, degradês e estilos para uma experiência melhor.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Arrastar e soltar:&lt;/b&gt; agora você pode arrastar arquivos diretamente para os campos de entrada e selecioná-los na hora.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Arquivos de metadados automáticos:&lt;/b&gt; as configurações de criptografia (algoritmo, salt etc.) agora são salvas automaticamente junto com seus arquivos, o que facilita muito a descriptografia.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Mais segurança:&lt;/b&gt; gere chaves RSA protegidas por senha para manter suas chaves privadas em segurança.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Gerenciamento de plugins:&lt;/b&gt; ative ou desative facilmente os algoritmos de criptografia na nova página “Plugins”.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Linha de comando (CLI):&lt;/b&gt; automatize suas tarefas de criptografia executando o programa pela linha de comando.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Arquivos de chave para criptografar e descriptografar:&lt;/b&gt; agora você pode usar diretamente de arquivos as chaves RSA públicas e privadas geradas ou chaves simétricas.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Gerenciamento de chaves aprimorado:&lt;/b&gt; a página “Gerenciamento de chaves” agora oferece ferramentas melhores para ver, exportar e excluir as chaves armazenadas.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Visual refinado:&lt;/b&gt; a aparência foi polida em todos os temas para um visual mais moderno e consistente.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Obrigado por usar o programa!&lt;/p&gt;
</translation>
    </message>
    <message>
        <source>Compression Algorithm:</source>
        <translation>Compressão:</translation>
    </message>
    <message>
        <source>Compression Level:</source>
        <translation>Nível de compressão:</translation>
    </message>
    <message>
        <source>No Compression</source>
        <translation>Sem compressão</translation>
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
        <translation>Passagens de apagamento seguro (0 = nenhuma):</translation>
    </message>
    <message>
        <source>File Integrity Check (SHA-256)</source>
        <translation>Verificação de integridade (SHA-256)</translation>
    </message>
    <message>
        <source>Use format 2 (any file size, sealed metadata)</source>
        <translation>Usar o formato 2 (qualquer tamanho, metadados selados)</translation>
    </message>
    <message>
        <source>Filter by Level:</source>
        <translation>Filtrar por nível:</translation>
    </message>
    <message>
        <source>Search Logs...</source>
        <translation>Pesquisar no registro...</translation>
    </message>
    <message>
        <source>Export Logs</source>
        <translation>Exportar registro</translation>
    </message>
    <message>
        <source>All Levels</source>
        <translation>Todos os níveis</translation>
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
        <translation>ERRO</translation>
    </message>
    <message>
        <source>Logs exported to {path}</source>
        <translation>Registro exportado para {path}</translation>
    </message>
    <message>
        <source>Error exporting logs: {e}</source>
        <translation>Erro ao exportar o registro: {e}</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>Gerenciar chaves</translation>
    </message>
    <message>
        <source>Managed Keys:</source>
        <translation>Chaves gerenciadas:</translation>
    </message>
    <message>
        <source>Key Name</source>
        <translation>Nome da chave</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Caminho</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Ações</translation>
    </message>
    <message>
        <source>Export Key</source>
        <translation>Exportar chave</translation>
    </message>
    <message>
        <source>Delete Key</source>
        <translation>Excluir chave</translation>
    </message>
    <message>
        <source>View Key</source>
        <translation>Ver chave</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; deleted.</source>
        <translation>Chave “{name}” excluída.</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; exported to {path}</source>
        <translation>Chave “{name}” exportada para {path}</translation>
    </message>
    <message>
        <source>Are you sure you want to delete key &apos;{name}&apos;? This action cannot be undone.</source>
        <translation>Tem certeza de que deseja excluir a chave “{name}”? Esta ação não pode ser desfeita.</translation>
    </message>
    <message>
        <source>View Key: {name}</source>
        <translation>Ver chave: {name}</translation>
    </message>
    <message>
        <source>Error loading key: {e}</source>
        <translation>Erro ao carregar a chave: {e}</translation>
    </message>
    <message>
        <source>Checksum mismatch for {filename}! File may be corrupted.</source>
        <translation>A soma de verificação de {filename} não confere! O arquivo pode estar corrompido.</translation>
    </message>
    <message>
        <source>Checksum verified for {filename}.</source>
        <translation>Soma de verificação de {filename} confirmada.</translation>
    </message>
    <message>
        <source>Securely shredding original file...</source>
        <translation>Apagando com segurança o arquivo original...</translation>
    </message>
    <message>
        <source>Original file securely shredded.</source>
        <translation>Arquivo original apagado com segurança.</translation>
    </message>
    <message>
        <source>Deleting original file...</source>
        <translation>Excluindo o arquivo original...</translation>
    </message>
    <message>
        <source>Original file deleted.</source>
        <translation>Arquivo original excluído.</translation>
    </message>
    <message>
        <source>Processing file {current_file_index}/{total_files}: {filename}</source>
        <translation>Processando arquivo {current_file_index}/{total_files}: {filename}</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>Operation cancelled by user.</source>
        <translation>Operação cancelada pelo usuário.</translation>
    </message>
    <message>
        <source>Font Selection:</source>
        <translation>Fonte:</translation>
    </message>
    <message>
        <source>Animation Speed:</source>
        <translation>Velocidade da animação:</translation>
    </message>
    <message>
        <source>Log File Settings</source>
        <translation>Arquivo de registro</translation>
    </message>
    <message>
        <source>Max Log Size (MB):</source>
        <translation>Tamanho máx. do registro (MB):</translation>
    </message>
    <message>
        <source>Enable Log Rotation</source>
        <translation>Ativar a rotação do registro</translation>
    </message>
    <message>
        <source>Default Output Folder:</source>
        <translation>Pasta de saída padrão:</translation>
    </message>
    <message>
        <source>Select Default Output Folder</source>
        <translation>Selecionar a pasta de saída padrão</translation>
    </message>
    <message>
        <source>Default Encryption Algorithm:</source>
        <translation>Algoritmo de criptografia padrão:</translation>
    </message>
    <message>
        <source>Confirm on Exit</source>
        <translation>Confirmar ao sair</translation>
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
        <translation>Escuro</translation>
    </message>
    <message>
        <source>Follow System</source>
        <translation>Seguir o sistema</translation>
    </message>
    <message>
        <source>Save Symmetric Key...</source>
        <translation>Salvar chave simétrica...</translation>
    </message>
    <message>
        <source>Password Input Type:</source>
        <translation>Tipo de entrada:</translation>
    </message>
    <message>
        <source>Use Password</source>
        <translation>Usar senha</translation>
    </message>
    <message>
        <source>Use Key File</source>
        <translation>Usar arquivo de chave</translation>
    </message>
    <message>
        <source>Key File Path:</source>
        <translation>Arquivo de chave:</translation>
    </message>
    <message>
        <source>Select Key File</source>
        <translation>Selecionar arquivo de chave</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Confirmar senha:</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>As senhas não coincidem.</translation>
    </message>
    <message>
        <source>{count} file(s) could not be processed; see the log panel.</source>
        <translation>{count} arquivo(s) não puderam ser processados; veja o registro.</translation>
    </message>
    <message>
        <source>The input path does not exist: &apos;{path}&apos;</source>
        <translation>O caminho de entrada não existe: “{path}”</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verificar</translation>
    </message>
    <message>
        <source>Check that the encrypted files open with this password or key file, writing nothing.</source>
        <translation>Verifica se os arquivos criptografados abrem com esta senha ou arquivo de chave, sem gravar nada.</translation>
    </message>
    <message>
        <source>{opened} pair(s) opened, {failed} did not.</source>
        <translation>{opened} par(es) aberto(s), {failed} não.</translation>
    </message>
    <message>
        <source>Replaced the existing {name}.</source>
        <translation>O arquivo existente {name} foi substituído.</translation>
    </message>
    <message>
        <source>{count} file(s) in the output folder will be replaced:</source>
        <translation>{count} arquivo(s) na pasta de saída serão substituídos:</translation>
    </message>
    <message>
        <source>Use Recipients</source>
        <translation>Usar destinatários</translation>
    </message>
    <message>
        <source>Recipients:</source>
        <translation>Destinatários:</translation>
    </message>
    <message>
        <source>Add Public Key...</source>
        <translation>Adicionar chave pública...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Select Public Key</source>
        <translation>Selecionar chave pública</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>Password not provided for decryption.</source>
        <translation>Nenhuma senha foi informada para descriptografar.</translation>
    </message>
    <message>
        <source>Key file not provided or invalid for decryption.</source>
        <translation>O arquivo de chave para descriptografar não foi informado ou é inválido.</translation>
    </message>
    <message>
        <source>Invalid key material type for decryption.</source>
        <translation>Tipo de material de chave inválido para descriptografar.</translation>
    </message>
    <message>
        <source>Could not determine decryption key.</source>
        <translation>Não foi possível determinar a chave de descriptografia.</translation>
    </message>
    <message>
        <source>A pair for recipients opens only with the private key of one of them.</source>
        <translation>Um par para destinatários só é aberto com a chave privada de um deles.</translation>
    </message>
    <message>
        <source>The sidecar names another key source.</source>
        <translation>O arquivo de metadados indica outra origem para a chave.</translation>
    </message>
    <message>
        <source>A sidecar is written with a password, a key file or recipients.</source>
        <translation>Um arquivo de metadados é gravado com uma senha, um arquivo de chave ou destinatários.</translation>
    </message>
    <message>
        <source>The written payload did not verify; the original file was kept.</source>
        <translation>O arquivo criptografado gravado não passou na verificação; o arquivo original foi mantido.</translation>
    </message>
    <message>
        <source>Compression failed.</source>
        <translation>Falha na compressão.</translation>
    </message>
    <message>
        <source>Decompression failed.</source>
        <translation>Falha na descompressão.</translation>
    </message>
    <message>
        <source>The file is being processed by another job: &apos;{path}&apos;</source>
        <translation>O arquivo está sendo processado por outra tarefa: “{path}”</translation>
    </message>
    <message>
        <source>&apos;{path}&apos; already exists; it was left as it was and nothing was written.</source>
        <translation>“{path}” já existe; foi deixado como estava e nada foi gravado.</translation>
    </message>
    <message>
        <source>The name &apos;{name}&apos; is too long for the output folder (at most {bytes} bytes); nothing was written.</source>
        <translation>O nome “{name}” é longo demais para a pasta de saída (no máximo {bytes} bytes); nada foi gravado.</translation>
    </message>
    <message>
        <source>Writing &apos;{path}&apos; would replace a file that is itself an input of this job; nothing was written.</source>
        <translation>Gravar “{path}” substituiria um arquivo que é ele próprio uma entrada desta tarefa; nada foi gravado.</translation>
    </message>
    <message>
        <source>Secure shredding failed; what is left of the original is at &apos;{path}&apos;.</source>
        <translation>Falha ao apagar com segurança; o que resta do original está em “{path}”.</translation>
    </message>
    <message>
        <source>{name} is too large for format 1 (over 64 GiB); encrypt it with format 2.</source>
        <translation>{name} é grande demais para o formato 1 (mais de 64 GiB); criptografe-o com o formato 2.</translation>
    </message>
    <message>
        <source>Unsupported file format {format}.</source>
        <translation>Formato de arquivo {format} não suportado.</translation>
    </message>
    <message>
        <source>Key derivation settings out of range in {name}.</source>
        <translation>Parâmetros de derivação de chave fora do intervalo em {name}.</translation>
    </message>
    <message>
        <source>Chunk size out of range in {name}.</source>
        <translation>Tamanho de bloco fora do intervalo em {name}.</translation>
    </message>
    <message>
        <source>The metadata file does not hold a JSON object.</source>
        <translation>O arquivo de metadados não contém um objeto JSON.</translation>
    </message>
    <message>
        <source>The metadata file is larger than 1 MiB; it is not a sidecar.</source>
        <translation>O arquivo de metadados tem mais de 1 MiB; não é um arquivo de metadados válido.</translation>
    </message>
    <message>
        <source>The metadata file is not a regular file: &apos;{path}&apos;</source>
        <translation>O arquivo de metadados não é um arquivo comum: “{path}”</translation>
    </message>
    <message>
        <source>The &apos;recipients&apos; member must be a list of key ids and wrapped keys.</source>
        <translation>O campo “recipients” deve ser uma lista de IDs de chave e chaves criptografadas.</translation>
    </message>
    <message>
        <source>A pair must keep at least one recipient.</source>
        <translation>Um par deve manter pelo menos um destinatário.</translation>
    </message>
    <message>
        <source>The folder cannot be read: {reason}</source>
        <translation>Não é possível ler a pasta: {reason}</translation>
    </message>
    <message>
        <source>Not a regular file: &apos;{path}&apos;</source>
        <translation>Não é um arquivo comum: “{path}”</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one has {size}.</source>
        <translation>Erro no arquivo de chave: uma chave do formato 2 deve ter 16, 24 ou 32 bytes; esta tem {size}.</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one is not valid Base64.</source>
        <translation>Erro no arquivo de chave: uma chave do formato 2 deve ter 16, 24 ou 32 bytes; esta não está em Base64 válido.</translation>
    </message>
    <message>
        <source>Key file error: the password for {name} is wrong.</source>
        <translation>Erro no arquivo de chave: a senha de {name} está incorreta.</translation>
    </message>
    <message>
        <source>Failed to load key from file: {reason}</source>
        <translation>Falha ao carregar a chave do arquivo: {reason}</translation>
    </message>
    <message>
        <source>Key file not found: {path}</source>
        <translation>Arquivo de chave não encontrado: {path}</translation>
    </message>
    <message>
        <source>Is a directory: &apos;{path}&apos;</source>
        <translation>É um diretório: “{path}”</translation>
    </message>
    <message>
        <source>The key file is larger than 1 MiB: &apos;{path}&apos;</source>
        <translation>O arquivo de chave tem mais de 1 MiB: “{path}”</translation>
    </message>
    <message>
        <source>Encrypted PEM key file &apos;{name}&apos; requires a password.</source>
        <translation>O arquivo de chave PEM criptografado “{name}” requer uma senha.</translation>
    </message>
    <message>
        <source>Invalid PEM file format: no private or public key block found</source>
        <translation>Formato de arquivo PEM inválido: nenhum bloco de chave privada ou pública encontrado</translation>
    </message>
    <message>
        <source>Unsupported key file extension. Use .pem or .key</source>
        <translation>Extensão de arquivo de chave não suportada. Use .pem ou .key</translation>
    </message>
    <message>
        <source>Unsupported key file type for encryption.</source>
        <translation>Tipo de arquivo de chave não suportado para criptografar.</translation>
    </message>
    <message>
        <source>Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.</source>
        <translation>Tipo de arquivo de chave não suportado para descriptografar. Deve ser uma chave privada RSA ou uma chave simétrica.</translation>
    </message>
    <message>
        <source>Recipient key {path} is not an RSA key.</source>
        <translation>A chave do destinatário {path} não é uma chave RSA.</translation>
    </message>
    <message>
        <source>Recipient key {path} is too small ({bits} bits); use 2048 bits or more.</source>
        <translation>A chave do destinatário {path} é pequena demais ({bits} bits); use 2048 bits ou mais.</translation>
    </message>
    <message>
        <source>Recipient key {path} cannot be read.</source>
        <translation>Não é possível ler a chave do destinatário {path}.</translation>
    </message>
    <message>
        <source>Recipients seal format 2 pairs only.</source>
        <translation>Com destinatários, só é possível selar pares do formato 2.</translation>
    </message>
    <message>
        <source>Recipients: add at least one public key.</source>
        <translation>Destinatários: adicione pelo menos uma chave pública.</translation>
    </message>
    <message>
        <source>Key file {path} is not an RSA private key.</source>
        <translation>O arquivo de chave {path} não é uma chave privada RSA.</translation>
    </message>
    <message>
        <source>{file} is kept because key &apos;{other}&apos; also uses it.</source>
        <translation>{file} é mantido porque a chave “{other}” também o usa.</translation>
    </message>
    <message>
        <source>{file} is kept because its path is not absolute.</source>
        <translation>{file} é mantido porque seu caminho não é absoluto.</translation>
    </message>
    <message>
        <source>{file} is kept because it is a folder.</source>
        <translation>{file} é mantido porque é uma pasta.</translation>
    </message>
    <message>
        <source>{file} is kept because it is not a regular file.</source>
        <translation>{file} é mantido porque não é um arquivo comum.</translation>
    </message>
    <message>
        <source>{target} is kept because {link} is a symbolic link to it; only the link is removed.</source>
        <translation>{target} é mantido porque {link} é um link simbólico para ele; apenas o link é excluído.</translation>
    </message>
    <message>
        <source>Error deleting key file {file}: {reason}</source>
        <translation>Erro ao excluir o arquivo de chave {file}: {reason}</translation>
    </message>
    <message>
        <source>Deleted key file(s): {path}</source>
        <translation>Arquivo(s) de chave excluído(s): {path}</translation>
    </message>
    <message>
        <source>{speed}, about {seconds} s left</source>
        <translation>{speed}, faltam cerca de {seconds} s</translation>
    </message>
    <message>
        <source>{speed}, about {minutes} min left</source>
        <translation>{speed}, faltam cerca de {minutes} min</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h left</source>
        <translation>{speed}, faltam cerca de {hours} h</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h {minutes} min left</source>
        <translation>{speed}, faltam cerca de {hours} h {minutes} min</translation>
    </message>
    <message>
        <source>{reason}: &apos;{path}&apos;</source>
        <translation>{reason}: “{path}”</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Arquivo ou diretório inexistente</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permissão negada</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Não há espaço disponível no dispositivo</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>É um diretório</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Não é um diretório</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>O arquivo já existe</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Sistema de arquivos somente leitura</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Cota de disco excedida</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nome de arquivo muito longo</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erro de entrada/saída</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Muitos níveis de links simbólicos</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Operação não permitida</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Diretório não vazio</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Dispositivo ou recurso ocupado</translation>
    </message>
    <message>
        <source>Key file loading error: {reason}</source>
        <translation>Erro ao carregar o arquivo de chave: {reason}</translation>
    </message>
    <message>
        <source>{field} field cannot be empty.</source>
        <translation>O campo “{field}” não pode ficar vazio.</translation>
    </message>
</context>
<context>
    <name>EncryptTab</name>
    <message>
        <source>Recipient key %1 cannot be read.</source>
        <translation>Não é possível ler a chave do destinatário %1.</translation>
    </message>
</context>
<context>
    <name>orvane::AboutTab</name>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versão: %1</translation>
    </message>
    <message>
        <source>Developed by: %1</source>
        <translation>Desenvolvido por: %1</translation>
    </message>
</context>
<context>
    <name>orvane::CryptoPage</name>
    <message>
        <source>Overall progress</source>
        <translation>Progresso total</translation>
    </message>
    <message>
        <source>Current file progress</source>
        <translation>Progresso do arquivo atual</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Todos os arquivos (*.*)</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files (*.key);;All Files (*.*)</source>
        <translation>Arquivos de chave (*.pem *.key);;Arquivos PEM (*.pem);;Arquivos de chave simétrica (*.key);;Todos os arquivos (*.*)</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Erro de entrada</translation>
    </message>
    <message>
        <source>Key File Password</source>
        <translation>Senha do arquivo de chave</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>Senha de %1:</translation>
    </message>
    <message>
        <source>Replace Files?</source>
        <translation>Substituir os arquivos?</translation>
    </message>
    <message>
        <source>%1 started: %2</source>
        <translation>%1 iniciada: %2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erro: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Completed with errors</source>
        <translation>Concluído com erros</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Sucesso</translation>
    </message>
    <message>
        <source>Operation cancelled.</source>
        <translation>Operação cancelada.</translation>
    </message>
</context>
<context>
    <name>orvane::DecryptTab</name>
    <message>
        <source>Verification</source>
        <translation>Verificação</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>Descriptografia</translation>
    </message>
</context>
<context>
    <name>orvane::EncryptTab</name>
    <message>
        <source>Encryption</source>
        <translation>Criptografia</translation>
    </message>
    <message>
        <source>Key Files (*.pem);;All Files (*.*)</source>
        <translation>Arquivos de chave (*.pem);;Todos os arquivos (*.*)</translation>
    </message>
</context>
<context>
    <name>orvane::GenerateKeysTab</name>
    <message>
        <source>Generated Keys</source>
        <translation>Chaves geradas</translation>
    </message>
    <message>
        <source>No Plugins Found</source>
        <translation>Nenhum plugin encontrado</translation>
    </message>
    <message>
        <source>Please provide a name for the RSA key pair.</source>
        <translation>Informe um nome para o par de chaves RSA.</translation>
    </message>
    <message>
        <source>Please select a symmetric algorithm or ensure &apos;AES&apos; plugin is available for symmetric key generation.</source>
        <translation>Selecione um algoritmo simétrico ou verifique se o plugin “AES” está disponível para gerar chaves simétricas.</translation>
    </message>
    <message>
        <source>Generating keys...</source>
        <translation>Gerando chaves...</translation>
    </message>
    <message>
        <source>No Key</source>
        <translation>Nenhuma chave</translation>
    </message>
    <message>
        <source>Key Files (*.key);;Text Files (*.txt);;All Files (*.*)</source>
        <translation>Arquivos de chave (*.key);;Arquivos de texto (*.txt);;Todos os arquivos (*.*)</translation>
    </message>
    <message>
        <source>Save Private Key</source>
        <translation>Salvar chave privada</translation>
    </message>
    <message>
        <source>Save Public Key</source>
        <translation>Salvar chave pública</translation>
    </message>
    <message>
        <source>PEM Files (*.pem)</source>
        <translation>Arquivos PEM (*.pem)</translation>
    </message>
    <message>
        <source>The key is registered for this session only: the key store could not be saved.</source>
        <translation>A chave foi registrada apenas para esta sessão: não foi possível salvar o repositório de chaves.</translation>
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
        <translation>Erro de chave</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Arquivo não encontrado.</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Confirmar exclusão</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Falha ao excluir</translation>
    </message>
    <message>
        <source>Could not delete key &apos;%1&apos;.</source>
        <translation>Não foi possível excluir a chave “%1”.</translation>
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
        <translation>Estes arquivos serão excluídos:</translation>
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
        <translation>Nível</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
</context>
<context>
    <name>orvane::LogViewer</name>
    <message>
        <source>Log entries</source>
        <translation>Entradas do registro</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*.*)</source>
        <translation>Arquivos de texto (*.txt);;Todos os arquivos (*.*)</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>Erro de exportação</translation>
    </message>
    <message>
        <source>Export Complete</source>
        <translation>Exportação concluída</translation>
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
        <translation>Mostrar ou ocultar a barra lateral</translation>
    </message>
    <message>
        <source>Cannot open %1: no such file or folder.</source>
        <translation>Não é possível abrir %1: arquivo ou pasta inexistente.</translation>
    </message>
    <message>
        <source>Operation Running</source>
        <translation>Operação em andamento</translation>
    </message>
    <message>
        <source>An operation is still running. Cancel it and exit?</source>
        <translation>Uma operação ainda está em andamento. Cancelá-la e sair?</translation>
    </message>
    <message>
        <source>Confirm Exit</source>
        <translation>Confirmar saída</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>Tem certeza de que deseja sair?</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>Não foi possível gravar %1 no arquivo de configurações; o registro do aplicativo informa o motivo.</translation>
    </message>
    <message>
        <source>Clipboard cleared.</source>
        <translation>Área de transferência limpa.</translation>
    </message>
</context>
<context>
    <name>orvane::PasswordStrengthMeter</name>
    <message>
        <source>Password strength</source>
        <translation>Força da senha</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>Fraca</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Média</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Boa</translation>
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
        <translation>Plugins de criptografia disponíveis:</translation>
    </message>
    <message>
        <source>Reload Plugins from Disk</source>
        <translation>Recarregar plugins do disco</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; enabled.</source>
        <translation>Plugin “%1” ativado.</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; disabled.</source>
        <translation>Plugin “%1” desativado.</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>Não foi possível gravar %1 no arquivo de configurações; o registro do aplicativo informa o motivo.</translation>
    </message>
    <message>
        <source>Plugins reloaded from disk.</source>
        <translation>Plugins recarregados do disco.</translation>
    </message>
</context>
<context>
    <name>orvane::SettingsTab</name>
    <message>
        <source>System Default</source>
        <translation>Padrão do sistema</translation>
    </message>
</context>
<context>
    <name>orvane::WhatsNewTab</name>
    <message>
        <source>Show or hide the release notes</source>
        <translation>Mostrar ou ocultar as notas da versão</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Notas da versão</translation>
    </message>
</context>
<context>
    <name>orvane::Worker</name>
    <message>
        <source>Failed to encrypt %1: %2</source>
        <translation>Falha ao criptografar %1: %2</translation>
    </message>
    <message>
        <source>Failed to decrypt %1: %2</source>
        <translation>Falha ao descriptografar %1: %2</translation>
    </message>
</context>
</TS>
