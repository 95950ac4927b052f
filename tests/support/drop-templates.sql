select format('drop database if exists %I with (force)', datname) from pg_database
 where datname like 'quel\_template%' \gexec
